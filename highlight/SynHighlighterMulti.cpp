// Embedded-language highlighter.
//
// A scheme's highlighter is reset at each start marker, so a block never inherits the state
// another scan left in that shared highlighter.
//
// Without case sensitivity an expression matches letters of either case (ASCII letters),
// which is what upper-casing both the expression and the text gives for the literal
// expressions the program configures, without copying every line.
//
// Two departures from the plain reading of how markers switch, both needed by PHP pages
// whose script blocks hold PHP blocks (tests: MultiNesting*):
// - a marker's switch is made when it becomes the current token, so that a nested
//   highlighter's saved state and the next stretch already see the new scheme;
// - the saved default state lives across the stretches of one line and into the next line;
//   when it is unknown, an end marker resets the default highlighter instead of restoring 0.
//
// Since the saved default state is not in the line state, a scan restarted at a line from
// its line state alone could paint a block's end differently from the continuous scan. It
// is the line context instead (SaveLineContext), which the editor keeps beside each line's
// state (test: MultiContext*, and the golden pages scanned line by line).
#include "highlight/SynHighlighterMulti.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstring>

#include "highlight/SynFindStop.h"

namespace {

void UpperAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsMetaByte(char c) {
  return c == '\0' || std::strchr("\\^$.|?*+()[]{}", c) != nullptr;
}
bool IsQuantifierByte(char c) {
  return c == '?' || c == '*' || c == '+' || c == '{';
}

// The bytes every match begins with: the expression's leading plain or escaped bytes, up to
// one a quantifier follows. Empty when a letter would lead without case (FindPlainLiteral
// looks for its first byte as it is). `whole` when they are all of the expression, which
// then matches just those bytes (the engine folds ASCII letters only): the markers of the
// classic pages ("<%", "%>", "</script>", "<\\?") are all such, and are found without it.
std::string RequiredStart(const std::string& e, bool caseless, bool& whole) {
  whole = false;
  if (HasTopLevelAlternative(e)) return {};
  std::string prefix;
  size_t i = 0;
  while (i < e.size()) {
    char c = e[i];
    size_t next = i + 1;
    if (c == '\\') {
      if (i + 1 >= e.size()) break;
      c = e[i + 1];
      if (std::isalnum(static_cast<unsigned char>(c))) break;  // \d, \x41, \Q ... are no bytes
      next = i + 2;
    } else if (IsMetaByte(c)) {
      break;
    }
    if (next < e.size() && IsQuantifierByte(e[next])) break;
    prefix += c;
    i = next;
  }
  if (!prefix.empty() && caseless && IsAsciiLetter(prefix[0])) return {};
  whole = !prefix.empty() && i == e.size();
  return prefix;
}

// The first place of `literal` in `subject`, letters of either case when `caseless`.
bool FindPlainLiteral(const std::string& literal, bool caseless, std::string_view subject,
                      int& position, int& length) {
  const size_t n = literal.size();
  if (subject.size() < n) return false;
  const char* begin = subject.data();
  const char* last = begin + (subject.size() - n);  // the last place a match can start
  for (const char* p = begin; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, literal[0], static_cast<size_t>(last - p) + 1));
    if (!p) return false;
    size_t k = 1;
    for (; k < n; ++k) {
      const char a = p[k];
      const char b = literal[k];
      if (a != b && !(caseless && IsAsciiLetter(b) && (a | 0x20) == (b | 0x20))) break;
    }
    if (k == n) {
      position = static_cast<int>(p - begin);
      length = static_cast<int>(n);
      return true;
    }
  }
  return false;
}

// The first `c` in the NUL-terminated `text`, else its NUL: one pass where a search for `c`
// and the line's length would take two.
inline const char* FindByteOrNul(const char* text, char c) {
#if defined(__GLIBC__)
  return strchrnul(text, c);
#else
  const char* found = std::strchr(text, c);
  return found ? found : text + std::strlen(text);
#endif
}

// The first place of `literal` (plain bytes, none of them NUL) in the NUL-terminated `text`,
// letters after the first of either case when `caseless`; else the text's NUL.
const char* FindLiteralOrNul(const char* text, std::string_view literal, bool caseless) {
  if (literal.size() == 1) return FindByteOrNul(text, literal[0]);
  const bool foldSecond = caseless && IsAsciiLetter(literal[1]);
  for (const char* p = text;; ++p) {
    p = FindPairOrNul(p, literal[0], literal[1], foldSecond);
    if (*p == '\0') return p;
    size_t k = 2;
    for (; k < literal.size(); ++k) {
      // A NUL in the text equals no byte of the literal, folded or not.
      const char a = p[k];
      const char b = literal[k];
      if (a != b && !(caseless && IsAsciiLetter(b) && (a | 0x20) == (b | 0x20))) break;
    }
    if (k == literal.size()) return p;
  }
}

}  // namespace

// ---- TgmScheme ----

TgmScheme::TgmScheme(TgmSchemes* collection)
    : m_collection(collection),
      m_markerAttri(std::make_unique<TSynHighlighterAttributes>("Marker")) {
  m_markerAttri->SetBackground(clYellow);
  m_markerAttri->SetStyle(fsBold);
  m_markerAttri->RecordDefaults();
  m_markerAttri->SetOnChange([this](TSynHighlighterAttributes*) { Changed(); });
}

TgmScheme::~TgmScheme() {
  TSynMultiSyn* owner = m_collection ? m_collection->Owner() : nullptr;
  TSynCustomHighlighter* previous = m_highlighter;
  m_highlighter = nullptr;
  if (owner && previous && previous != owner && !previous->Destroying()) owner->Unhook(previous);
}

int TgmScheme::Index() const {
  return m_collection ? m_collection->IndexOf(this) : -1;
}

std::string TgmScheme::DisplayName() const {
  if (!m_schemeName.empty()) return m_schemeName;
  return "TgmScheme";
}

void TgmScheme::Changed() {
  if (m_collection) m_collection->Changed();
}

void TgmScheme::StartChanged() {
  m_startRegex.reset();
  if (m_collection && m_collection->Owner()) m_collection->Owner()->InvalidateStartPlan();
}

std::string TgmScheme::ComparedForm(const std::string& expr) const {
  std::string form = expr;
  if (!m_caseSensitive) UpperAscii(form);
  return form;
}

void TgmScheme::SetCaseSensitive(bool value) {
  if (m_caseSensitive == value) return;
  m_caseSensitive = value;
  StartChanged();
  m_endRegex.reset();
  Changed();
}

void TgmScheme::SetStartExpr(std::string value) {
  if (m_startExpr == value) return;
  const bool differs = ComparedForm(m_startExpr) != ComparedForm(value);
  m_startExpr = std::move(value);
  StartChanged();
  if (differs) Changed();
}

void TgmScheme::SetEndExpr(std::string value) {
  if (m_endExpr == value) return;
  const bool differs = ComparedForm(m_endExpr) != ComparedForm(value);
  m_endExpr = std::move(value);
  m_endRegex.reset();
  // An empty end takes the scheme out of the plan of starts.
  if (m_collection && m_collection->Owner()) m_collection->Owner()->InvalidateStartPlan();
  if (differs) Changed();
}

void TgmScheme::SetHighlighter(TSynCustomHighlighter* value) {
  if (m_highlighter == value) return;
  TSynMultiSyn* owner = m_collection ? m_collection->Owner() : nullptr;
  TSynCustomHighlighter* previous = m_highlighter;
  m_highlighter = value;
  if (owner && previous && previous != owner && !previous->Destroying()) owner->Unhook(previous);
  if (owner && m_highlighter && m_highlighter != owner) owner->Hook(m_highlighter);
  Changed();
}

void TgmScheme::SetServes(TgmSchemeSyntax value) {
  if (m_serves == value) return;
  m_serves = value;
  Changed();
}

void TgmScheme::BuildStartRegex() {
  m_startRegex = std::make_unique<TRegex>(m_startExpr, !m_caseSensitive);
  m_startRequired = RequiredStart(m_startExpr, !m_caseSensitive, m_startLiteral);
}

void TgmScheme::BuildEndRegex() {
  m_endRegex = std::make_unique<TRegex>(m_endExpr, !m_caseSensitive);
  m_endRequired = RequiredStart(m_endExpr, !m_caseSensitive, m_endLiteral);
}

bool TgmScheme::SearchStart(std::string_view subject, int& position, int& length) {
  const TRegex& start = StartRegex();  // compiled all the same: an invalid one raises
  if (m_startLiteral)
    return FindPlainLiteral(m_startRequired, !m_caseSensitive, subject, position, length);
  // Most lines lack the bytes a match begins with, and a search for them is far cheaper
  // than the engine's start.
  int at = 0;
  int n = 0;
  if (!m_startRequired.empty() &&
      !FindPlainLiteral(m_startRequired, !m_caseSensitive, subject, at, n))
    return false;
  return start.Search(subject, position, length);
}

bool TgmScheme::SearchEnd(std::string_view subject, int& position, int& length) {
  const TRegex& end = EndRegex();
  if (m_endLiteral)
    return FindPlainLiteral(m_endRequired, !m_caseSensitive, subject, position, length);
  int at = 0;
  int n = 0;
  if (!m_endRequired.empty() && !FindPlainLiteral(m_endRequired, !m_caseSensitive, subject, at, n))
    return false;
  return end.Search(subject, position, length);
}

// ---- TgmSchemes ----

TgmScheme* TgmSchemes::Add() {
  if (Count() >= kMaxSchemes)
    throw ESynMultiError("A SynMultiSyn can tell no more than " + std::to_string(kMaxSchemes) +
                         " schemes apart; the scheme was not added");
  m_items.push_back(std::make_unique<TgmScheme>(this));
  Changed();
  return m_items.back().get();
}

void TgmSchemes::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Take the scheme out before it dies, so that its farewell sees only the others.
  std::unique_ptr<TgmScheme> doomed = std::move(m_items[static_cast<size_t>(index)]);
  m_items.erase(m_items.begin() + index);
  doomed.reset();
  Changed();
}

void TgmSchemes::Clear() {
  if (m_items.empty()) return;
  std::vector<std::unique_ptr<TgmScheme>> doomed = std::move(m_items);
  m_items.clear();
  doomed.clear();
  Changed();
}

int TgmSchemes::IndexOf(const TgmScheme* scheme) const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[static_cast<size_t>(i)].get() == scheme) return i;
  return -1;
}

void TgmSchemes::Changed() {
  if (m_owner) m_owner->InvalidateStartPlan();
  if (m_owner && !m_owner->Destroying()) m_owner->SignalChange();
}

// ---- TSynMultiSyn ----

TSynMultiSyn::TSynMultiSyn(TComponent* owner) : TSynCustomHighlighter(owner), m_schemes(this) {}

TSynMultiSyn::~TSynMultiSyn() {
  BeginDestruction();
  m_schemes.Clear();
  SetDefaultHighlighter(nullptr);
}

void TSynMultiSyn::Hook(TSynCustomHighlighter* highlighter) {
  highlighter->FreeNotification(this);
  highlighter->AddChangeListener(&TSynMultiSyn::InnerChanged, this);
}

void TSynMultiSyn::InnerChanged(void* object, TSynCustomHighlighter*) {
  auto* self = static_cast<TSynMultiSyn*>(object);
  self->InvalidateStartPlan();
  self->SignalChange();
}

void TSynMultiSyn::Unhook(TSynCustomHighlighter* highlighter) {
  // One highlighter may serve several schemes (the three script schemes share one); it stays
  // hooked while any of them, or the default, still refers to it.
  bool stillUsed = m_defaultHighlighter == highlighter;
  for (int i = 0; i < m_schemes.Count(); ++i)
    stillUsed = stillUsed || m_schemes.Items(i)->m_highlighter == highlighter;
  if (stillUsed) return;
  highlighter->RemoveChangeListener(&TSynMultiSyn::InnerChanged, this);
  highlighter->RemoveFreeNotification(this);
}

void TSynMultiSyn::SetDefaultHighlighter(TSynCustomHighlighter* value) {
  if (m_defaultHighlighter == value) return;
  if (value == this)
    throw ESynMultiError(
        "It is not good to set the DefaultHighlighter of a SynMultiSyn to the SynMultiSyn "
        "itself. Please do not try this again");
  TSynCustomHighlighter* previous = m_defaultHighlighter;
  m_defaultHighlighter = value;
  m_scanInCharge = nullptr;  // a scan in progress is void after a configuration change
  if (previous && !previous->Destroying()) Unhook(previous);
  if (m_defaultHighlighter) Hook(m_defaultHighlighter);
  if (!Destroying()) SignalChange();
}

void TSynMultiSyn::Notification(TComponent* component, TOperation operation) {
  TSynCustomHighlighter::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == m_scanInCharge) m_scanInCharge = nullptr;
  if (component == m_defaultHighlighter) SetDefaultHighlighter(nullptr);
  for (int i = 0; i < m_schemes.Count(); ++i) {
    TgmScheme* scheme = m_schemes.Items(i);
    if (scheme->m_highlighter == component) scheme->SetHighlighter(nullptr);
  }
}

int TSynMultiSyn::StyleCount() const {
  return m_schemes.Count();
}

bool TSynMultiSyn::HasModernSyntax() const {
  if (m_askingModern) return false;
  for (int i = 0; i < m_schemes.Count(); ++i)
    if (m_schemes.Items(i)->Serves() != TgmSchemeSyntax::Both) return true;
  if (!m_defaultHighlighter) return false;
  m_askingModern = true;
  const bool modern = m_defaultHighlighter->HasModernSyntax();
  m_askingModern = false;
  return modern;
}

TSynHighlighterAttributes* TSynMultiSyn::StyleAt(int index) const {
  TgmScheme* scheme = m_schemes.Items(index);
  return scheme ? scheme->MarkerAttri() : nullptr;
}

TSynHighlighterAttributes* TSynMultiSyn::StyleForRole(int role) const {
  TSynCustomHighlighter* h = InCharge();
  return h ? h->StyleForRole(role) : nullptr;
}

TSynCharSet TSynMultiSyn::WordCharacters() const {
  TSynCustomHighlighter* h = InCharge();
  return h ? h->WordCharacters() : TSynCustomHighlighter::WordCharacters();
}

std::string TSynMultiSyn::MarkerText(const TgmMarker& marker) const {
  return std::string(
      m_line.substr(static_cast<size_t>(marker.position - 1), static_cast<size_t>(marker.length)));
}

void TSynMultiSyn::FindMarkers(const char* text) {
  m_markers.clear();
  int open = -1;
  if (m_currentScheme >= 0 && m_currentScheme < m_schemes.Count()) open = m_currentScheme;
  // Most lines hold no marker: inside a block whose end is plain bytes, or outside one where
  // every start is turned away by one pair of bytes, one pass over the line tells it and
  // finds the line's end on the way. (An empty line asks no expression, valid or not.)
  if (*text == '\0') {
  } else if (open >= 0) {
    TgmScheme* scheme = m_schemes.Items(open);
    if (scheme->TakesPart(this)) {
      scheme->EndRegex();  // compiled all the same: an invalid one raises
      if (scheme->m_endLiteral) {
        const char* at = FindLiteralOrNul(text, scheme->m_endRequired, !scheme->m_caseSensitive);
        if (*at == '\0') {
          m_line = std::string_view(text, static_cast<size_t>(at - text));
          return;
        }
      }
    }
  } else {
    if (!m_plan.valid || m_plan.syntax != m_syntax) BuildStartPlan();
    if (m_plan.pairRefuses) {
      const char* at = FindPairOrNul(text, m_plan.pair[0], m_plan.pair[1], m_plan.foldPair);
      if (*at == '\0') {
        m_line = std::string_view(text, static_cast<size_t>(at - text));
        return;
      }
    }
  }
  m_line = std::string_view(text);
  const int lineLength = static_cast<int>(m_line.size());
  int offset = 0;
  while (offset < lineLength) {
    if (open >= 0) {
      TgmScheme* scheme = m_schemes.Items(open);
      if (!scheme->TakesPart(this)) return;
      int pos = 0;
      int len = 0;
      if (scheme->EndRegex(), scheme->m_endLiteral) {
        // m_line ends with the line's NUL, so its rest does too.
        const char* rest = m_line.data() + offset;
        const char* at = FindLiteralOrNul(rest, scheme->m_endRequired, !scheme->m_caseSensitive);
        if (*at == '\0') return;
        pos = static_cast<int>(at - rest);
        len = static_cast<int>(scheme->m_endRequired.size());
      } else if (!scheme->SearchEnd(m_line.substr(static_cast<size_t>(offset)), pos, len)) {
        return;
      }
      m_markers.push_back({open, offset + pos + 1, len, false});
      offset += pos + len;
      open = -1;
    } else {
      int pos = 0;
      int len = 0;
      const int found = FindStart(m_line.substr(static_cast<size_t>(offset)), pos, len);
      if (found < 0) return;
      m_markers.push_back({found, offset + pos + 1, len, true});
      offset += pos + len;
      open = found;
    }
  }
}

void TSynMultiSyn::BuildStartPlan() {
  m_plan = TStartPlan{};
  m_plan.syntax = m_syntax;
  struct TGroup {
    std::string literal;
    bool caseSensitive;
  };
  std::vector<TGroup> groups;
  for (int i = 0; i < m_schemes.Count(); ++i) {
    TgmScheme* scheme = m_schemes.Items(i);
    if (!scheme->TakesPart(this)) continue;
    const TRegex& start = scheme->StartRegex();  // an invalid expression raises here
    const std::string& literal = start.LiteralStart();
    int group = -1;
    if (literal.empty()) {
      m_plan.allLiteral = false;
    } else {
      for (size_t g = 0; g < groups.size() && group < 0; ++g)
        if (groups[g].literal == literal && groups[g].caseSensitive == scheme->CaseSensitive())
          group = static_cast<int>(g);
      if (group < 0) {
        group = static_cast<int>(groups.size());
        groups.push_back({literal, scheme->CaseSensitive()});
        m_plan.probes.push_back(&start);
      }
    }
    m_plan.schemes.push_back(i);
    m_plan.groupOf.push_back(group);
  }
  // The probes' quick refusal looks for the first two bytes of their literal starts (the
  // first alone for a one-byte start): when every probe looks for the same, a line without
  // them holds no start.
  m_plan.pairRefuses = m_plan.allLiteral && !m_plan.probes.empty();
  for (size_t g = 0; g < groups.size() && m_plan.pairRefuses; ++g) {
    const std::string& literal = groups[g].literal;
    const bool caseless = !groups[g].caseSensitive;
    const bool fold = literal.size() >= 2 && caseless && IsAsciiLetter(literal[1]);
    if (literal.size() < 2 || (caseless && IsAsciiLetter(literal[0]))) {
      m_plan.pairRefuses = false;
    } else if (g == 0) {
      m_plan.pair[0] = literal[0];
      m_plan.pair[1] = literal[1];
      m_plan.foldPair = fold;
    } else if (literal[0] != m_plan.pair[0] || fold != m_plan.foldPair ||
               (fold ? (literal[1] | 0x20) != (m_plan.pair[1] | 0x20)
                     : literal[1] != m_plan.pair[1])) {
      m_plan.pairRefuses = false;
    }
  }
  m_plan.valid = true;
}

int TSynMultiSyn::FindStart(std::string_view rest, int& position, int& length) {
  if (!m_plan.valid || m_plan.syntax != m_syntax) BuildStartPlan();
  if (m_plan.schemes.size() == 1) {
    // One scheme: no probe to save a search for it. A start of plain bytes is looked for up
    // to the NUL that ends the line and so `rest`.
    const int i = m_plan.schemes[0];
    TgmScheme* scheme = m_schemes.Items(i);
    if (!scheme->m_startLiteral) return scheme->SearchStart(rest, position, length) ? i : -1;
    const char* at =
        FindLiteralOrNul(rest.data(), scheme->m_startRequired, !scheme->m_caseSensitive);
    if (*at == '\0') return -1;
    position = static_cast<int>(at - rest.data());
    length = static_cast<int>(scheme->m_startRequired.size());
    return i;
  }
  // Which groups' literal bytes the rest of the line holds: one look per group.
  static_assert(TgmSchemes::kMaxSchemes <= 32);
  std::uint32_t present = 0;
  for (size_t g = 0; g < m_plan.probes.size(); ++g)
    if (m_plan.probes[g]->MayMatch(rest)) present |= 1u << g;
  if (present == 0 && m_plan.allLiteral) return -1;
  const bool earliest = m_syntax == TSynSyntax::Modern;
  int best = -1;
  for (size_t k = 0; k < m_plan.schemes.size(); ++k) {
    const int group = m_plan.groupOf[k];
    if (group >= 0 && (present & (1u << group)) == 0) continue;
    const int i = m_plan.schemes[k];
    TgmScheme* scheme = m_schemes.Items(i);
    int pos = 0;
    int len = 0;
    if (!scheme->SearchStart(rest, pos, len)) continue;
    if (best >= 0 && pos >= position) continue;
    best = i;
    position = pos;
    length = len;
    // Classic: the first scheme found anywhere; modern: nothing starts before column 0.
    if (!earliest || pos == 0) break;
  }
  return best;
}

void TSynMultiSyn::BeginLine(const char* text, int lineNumber) {
  // The caller keeps the text valid and unchanged until the next BeginLine.
  FindMarkers(text ? text : "");
  // The saved default state survives the stretches of one line and the step to the next.
  if (lineNumber != m_lineNumber && lineNumber != m_lineNumber + 1) {
    m_savedDefaultState = 0;
    m_savedDefaultKnown = false;
  }
  m_lineNumber = lineNumber;
  m_currentMarker = -1;
  m_run = 1;
  m_tokenPos = 0;
  m_markerCursor = 0;
  m_stretchStart = 0;
  // The first stretch is due. (Asking "is the run position still 1?" instead would begin
  // the line again and again after an empty first token.)
  m_stretchDue = true;
  m_scanInCharge = m_defaultHighlighter ? InCharge() : nullptr;
  m_nextMarkerPos = m_markers.empty() ? INT_MAX : m_markers[0].position;
  if (m_scanInCharge && m_markers.empty()) {
    // Most lines hold no marker: the whole line is one stretch, begun at once.
    m_stretchDue = false;
    m_scanInCharge->BeginLine(m_line.data(), m_lineNumber);
    m_tokenPos = m_scanInCharge->CurrentTokenStart();
    m_run = m_tokenPos + m_scanInCharge->CurrentTokenLength() + 1;
    return;
  }
  AdvanceToken();
}

void TSynMultiSyn::SwitchAtMarker(const TgmMarker& marker) {
  if (marker.isOpenMarker) {
    m_savedDefaultState = m_defaultHighlighter->SaveLineState();
    m_savedDefaultKnown = true;
    m_currentScheme = marker.schemeIndex;
    m_scanInCharge = InCharge();
    // Every block starts its highlighter afresh: left as it was, a block would depend on
    // what that shared highlighter scanned last, anywhere, and one line could paint
    // differently from one repaint to the next (test: BlockStartsAfresh).
    if (m_scanInCharge && m_scanInCharge != m_defaultHighlighter) m_scanInCharge->ResetLineState();
  } else {
    m_currentScheme = -1;
    m_scanInCharge = m_defaultHighlighter;
    if (m_savedDefaultKnown)
      m_defaultHighlighter->RestoreLineState(m_savedDefaultState);
    else
      m_defaultHighlighter->ResetLineState();
  }
}

void TSynMultiSyn::AdvanceWithoutDefault() {
  if (m_run == 1) {
    m_run = static_cast<int>(m_line.size()) + 2;
  } else {
    ++m_run;
  }
}

void TSynMultiSyn::AdvanceToken() {
  if (!m_defaultHighlighter) {
    AdvanceWithoutDefault();
    return;
  }
  if (!m_scanInCharge) m_scanInCharge = InCharge();
  TSynCustomHighlighter* inCharge = m_scanInCharge;
  // Most tokens lie inside a stretch: nothing to switch, no marker reached yet.
  if (m_currentMarker < 0 && !m_stretchDue && m_run < m_nextMarkerPos) {
    inCharge->AdvanceToken();
    m_tokenPos = inCharge->CurrentTokenStart() + m_stretchStart;
    m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
    return;
  }
  if (m_currentMarker >= 0) {
    m_currentMarker = -1;
    m_stretchDue = true;
  }
  if (m_markerCursor < static_cast<int>(m_markers.size())) {
    const TgmMarker& marker = m_markers[static_cast<size_t>(m_markerCursor)];
    if (marker.position <= m_run) {
      m_currentMarker = m_markerCursor;
      m_tokenPos = m_run - 1;
      m_run += marker.length;
      ++m_markerCursor;
      m_nextMarkerPos = m_markerCursor < static_cast<int>(m_markers.size())
                            ? m_markers[static_cast<size_t>(m_markerCursor)].position
                            : INT_MAX;
      m_stretchStart = marker.position + marker.length - 1;
      SwitchAtMarker(marker);
      return;
    }
  }
  if (m_stretchDue) {
    const size_t from = static_cast<size_t>(m_run - 1);
    size_t to = m_line.size();
    if (m_markerCursor < static_cast<int>(m_markers.size()))
      to = static_cast<size_t>(m_markers[static_cast<size_t>(m_markerCursor)].position - 1);
    m_stretchDue = false;
    if (to == m_line.size()) {
      // The last stretch ends where the line does, with the line's own NUL.
      inCharge->BeginLine(m_line.data() + from, m_lineNumber);
    } else {
      m_stretch.assign(m_line.substr(from, to - from));
      inCharge->BeginLine(m_stretch.c_str(), m_lineNumber);
    }
  } else {
    inCharge->AdvanceToken();
  }
  m_tokenPos = inCharge->CurrentTokenStart() + m_stretchStart;
  m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
}

namespace {

// Hands a stretch's tokens on with their columns in the whole line, and stops on the token
// that reaches the stretch's end when a marker follows: AdvanceToken, token by token, leaves
// the highlighter in charge on that token too, not on its end of line, and the state it has
// there is what a start marker's switch saves.
struct TStretchWalk {
  TSynCustomHighlighter::TTokenVisitor visit;  // none: tokens are only passed over
  void* context;
  int offset;
  int stopAt;  // the stretch's length, or INT_MAX for the line's last stretch
  bool visitorStopped = false;
  static bool Visit(void* self, int start, int length, int kind, TSynHighlighterAttributes* style) {
    auto* s = static_cast<TStretchWalk*>(self);
    if (s->visit && !s->visit(s->context, start + s->offset, length, kind, style)) {
      s->visitorStopped = true;
      return false;
    }
    return start + length < s->stopAt;
  }
};

}  // namespace

bool TSynMultiSyn::WalkStretch(TTokenVisitor visit, void* context) {
  TSynCustomHighlighter* inCharge = m_scanInCharge;
  const bool last = m_markerCursor >= static_cast<int>(m_markers.size());
  if (last && !visit) {
    inCharge->ScanToLineEnd();
  } else if (last && m_stretchStart == 0) {
    // A line's only stretch: its columns are the line's, so the visitor sees the tokens
    // straight from the highlighter's loop. That loop stops at the line's end or where the
    // visitor stops it.
    inCharge->ForEachToken(visit, context);
    if (!inCharge->IsLineEnd()) {
      m_tokenPos = inCharge->CurrentTokenStart();
      m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
      return false;
    }
  } else if (!visit) {
    // A stretch a marker follows, only passed over.
    inCharge->ScanToColumn(m_nextMarkerPos - 1 - m_stretchStart);
  } else {
    TStretchWalk walk{visit, context, m_stretchStart,
                      last ? INT_MAX : m_nextMarkerPos - 1 - m_stretchStart};
    inCharge->ForEachToken(&TStretchWalk::Visit, &walk);
    if (walk.visitorStopped) {
      m_tokenPos = inCharge->CurrentTokenStart() + m_stretchStart;
      m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
      return false;
    }
  }
  m_tokenPos = inCharge->CurrentTokenStart() + m_stretchStart;
  m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
  return true;
}

void TSynMultiSyn::ScanToLineEnd() {
  if (m_markers.empty() && m_currentMarker < 0 && m_scanInCharge && m_defaultHighlighter) {
    // The whole line is one stretch, its columns the line's.
    m_scanInCharge->ScanToLineEnd();
    m_tokenPos = m_scanInCharge->CurrentTokenStart();
    m_run = m_tokenPos + m_scanInCharge->CurrentTokenLength() + 1;
    return;
  }
  while (!TSynMultiSyn::IsLineEnd()) {
    // A stretch through the highlighter in charge's own loop, without three virtual calls
    // per token here.
    if (m_currentMarker < 0 && m_defaultHighlighter && m_scanInCharge) {
      WalkStretch(nullptr, nullptr);
      if (m_markerCursor >= static_cast<int>(m_markers.size())) return;
      if (TSynMultiSyn::IsLineEnd()) return;  // a NUL ended the stretch before the marker
    }
    TSynMultiSyn::AdvanceToken();
  }
}

void TSynMultiSyn::ScanToColumn(int column) {
  while (!TSynMultiSyn::IsLineEnd()) {
    if (m_currentMarker < 0 && m_defaultHighlighter && m_scanInCharge) {
      // Inside a stretch every token is the highlighter in charge's, up to the one that
      // reaches the stretch's end.
      const bool last = m_markerCursor >= static_cast<int>(m_markers.size());
      const int stretchEnd = last ? INT_MAX : m_nextMarkerPos - 1;
      TSynCustomHighlighter* inCharge = m_scanInCharge;
      inCharge->ScanToColumn(std::min(column, stretchEnd) - m_stretchStart);
      m_tokenPos = inCharge->CurrentTokenStart() + m_stretchStart;
      m_run = m_tokenPos + inCharge->CurrentTokenLength() + 1;
      if (TSynMultiSyn::IsLineEnd()) return;
    }
    if (m_tokenPos + TSynMultiSyn::CurrentTokenLength() >= column) return;
    TSynMultiSyn::AdvanceToken();
  }
}

void TSynMultiSyn::ForEachToken(TTokenVisitor visit, void* context) {
  while (!TSynMultiSyn::IsLineEnd()) {
    if (m_currentMarker >= 0 || !m_defaultHighlighter || !m_scanInCharge) {
      if (!visit(context, m_tokenPos, TSynMultiSyn::CurrentTokenLength(),
                 TSynMultiSyn::CurrentTokenKind(), TSynMultiSyn::CurrentTokenStyle()))
        return;
      TSynMultiSyn::AdvanceToken();
      continue;
    }
    if (!WalkStretch(visit, context)) return;  // the visitor stopped on this token
    if (m_markerCursor >= static_cast<int>(m_markers.size()) || TSynMultiSyn::IsLineEnd()) break;
    // The walk stopped on the stretch's last token, which the visitor has seen.
    TSynMultiSyn::AdvanceToken();
  }
}

bool TSynMultiSyn::IsLineEnd() const {
  if (m_currentMarker >= 0) return false;
  if (m_defaultHighlighter) return !m_scanInCharge || m_scanInCharge->IsLineEnd();
  return m_run > static_cast<int>(m_line.size()) + 2;
}

std::string TSynMultiSyn::CurrentTokenText() const {
  if (!m_defaultHighlighter) return std::string(m_line);
  return std::string(
      m_line.substr(static_cast<size_t>(m_tokenPos), static_cast<size_t>(CurrentTokenLength())));
}

int TSynMultiSyn::CurrentTokenLength() const {
  if (!m_defaultHighlighter) return static_cast<int>(m_line.size());
  return std::max(0, m_run - m_tokenPos - 1);
}

TSynHighlighterAttributes* TSynMultiSyn::CurrentTokenStyle() const {
  if (m_currentMarker >= 0) {
    TgmScheme* scheme =
        m_schemes.Items(m_markers[static_cast<size_t>(m_currentMarker)].schemeIndex);
    return scheme ? scheme->MarkerAttri() : nullptr;
  }
  TSynCustomHighlighter* h = !m_defaultHighlighter ? nullptr
                             : m_scanInCharge      ? m_scanInCharge
                                                   : InCharge();
  return h ? h->CurrentTokenStyle() : nullptr;
}

int TSynMultiSyn::CurrentTokenKind() const {
  if (m_currentMarker >= 0) return 0;
  TSynCustomHighlighter* h = !m_defaultHighlighter ? nullptr
                             : m_scanInCharge      ? m_scanInCharge
                                                   : InCharge();
  return h ? h->CurrentTokenKind() : 0;
}

TLineState TSynMultiSyn::PackWide(TLineState state) const {
  const std::lock_guard<std::mutex> hold(m_wide->lock);
  std::vector<TLineState>& wide = m_wide->states;
  const auto found = std::find(wide.begin(), wide.end(), state);
  auto number = static_cast<TLineState>(found - wide.begin());
  if (found == wide.end()) {
    // More distinct wide states than the field can number would take a highlighter with
    // tens of millions of them; those beyond read back as 0 rather than overflow the field.
    if (number >= TMultiLineState::kWide - 1) return TMultiLineState::kWide | number;
    wide.push_back(state);
  }
  return TMultiLineState::kWide | number;
}

TLineState TSynMultiSyn::UnpackInner(TLineState field) const {
  if (field < TMultiLineState::kWide) return field;
  const TLineState number = field & ~TMultiLineState::kWide;
  const std::lock_guard<std::mutex> hold(m_wide->lock);
  const std::vector<TLineState>& wide = m_wide->states;
  return number < wide.size() ? wide[number] : 0;
}

TLineState TSynMultiSyn::SaveLineState() const {
  TMultiLineState state;
  state.scheme = m_defaultHighlighter ? m_currentScheme : -1;
  TSynCustomHighlighter* h = m_defaultHighlighter ? InCharge() : nullptr;
  if (h) state.inner = PackInner(h->SaveLineState());
  return TMultiLineState::Pack(state);
}

void TSynMultiSyn::RestoreLineState(TLineState value) {
  if (value == 0) return;
  const TMultiLineState state = TMultiLineState::Unpack(value);
  int scheme = state.scheme;
  // A state from another configuration or syntax names no usable scheme: the default takes
  // over.
  TgmScheme* item = m_schemes.Items(scheme);
  if (!item || !item->m_highlighter || item->m_highlighter == this ||
      !item->ServesSyntax(m_syntax))
    scheme = -1;
  m_currentScheme = scheme;
  TSynCustomHighlighter* h = InCharge();
  if (!h) return;
  // An embedding highlighter never saves 0 and keeps its state when asked to restore it; a
  // state that holds 0 for one (from elsewhere) starts it afresh instead of from whatever
  // it scanned last.
  const TLineState inner = UnpackInner(state.inner);
  if (inner == 0 && dynamic_cast<TSynMultiSyn*>(h))
    h->ResetLineState();
  else
    h->RestoreLineState(inner);
}

void TSynMultiSyn::SaveLineContext(TLineContext& out, int line) const {
  // The saved state reaches the next line only when this instance began the line just
  // scanned: a nested one that sat out the line (its outer one was inside a block) forgets
  // it at its next BeginLine, whichever line that is.
  const bool lives = m_savedDefaultKnown && m_lineNumber == line;
  out.push_back(lives ? 1 : 0);
  out.push_back(lives ? m_savedDefaultState : 0);
  if (m_defaultHighlighter && m_defaultHighlighter->CarriesLineContext())
    m_defaultHighlighter->SaveLineContext(out, line);
  // A scheme's highlighter starts every block afresh, but one that embeds languages itself
  // (a PHP page in a Markdown fence) carries its own context from line to line of the block.
  // Its words follow their count, so that a reader can pass over them.
  const size_t count = out.size();
  out.push_back(0);
  if (TSynCustomHighlighter* scheme = InCharge();
      scheme && scheme != m_defaultHighlighter && scheme->CarriesLineContext()) {
    scheme->SaveLineContext(out, line);
    out[count] = static_cast<TLineState>(out.size() - count - 1);
  }
}

void TSynMultiSyn::RestoreLineContext(TLineContextReader& in, int line) {
  m_savedDefaultKnown = in.Take() != 0;
  const TLineState saved = in.Take();
  m_savedDefaultState = m_savedDefaultKnown ? saved : 0;
  m_lineNumber = line - 1;
  if (m_defaultHighlighter && m_defaultHighlighter->CarriesLineContext())
    m_defaultHighlighter->RestoreLineContext(in, line);
  // The line state, restored first, named the scheme in charge.
  const auto count = std::min<std::ptrdiff_t>(in.Take(), in.end - in.at);
  TLineContextReader words{in.at, in.at + count};
  in.at += count;
  if (TSynCustomHighlighter* scheme = InCharge();
      scheme && scheme != m_defaultHighlighter && scheme->CarriesLineContext())
    scheme->RestoreLineContext(words, line);
}

void TSynMultiSyn::ResetLineState() {
  m_currentScheme = -1;
  m_savedDefaultState = 0;
  m_savedDefaultKnown = false;
  if (m_defaultHighlighter) m_defaultHighlighter->ResetLineState();
}
