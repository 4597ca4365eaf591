// Token styles, the base highlighter and the highlighter class list.
#include "highlight/SynHighlighter.h"

#include <algorithm>

namespace {

// Letter case ignored for ASCII letters only, as the style list compares names.
int CompareTextAscii(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    // Folding to upper case decides where the bytes between the two cases fall: "_" (95) sorts
    // after every letter, so "ab" comes before "a_" because B is 66.
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

TSynCharSet CharSetOf(std::string_view chars) {
  TSynCharSet set;
  // Without the cast, a byte above 127 would be negative where char is signed and turn into an
  // index far outside the 256 bits, which bitset::set answers with an exception.
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

TSynCharSet CharRange(unsigned first, unsigned last) {
  TSynCharSet set;
  // The test against 256 drops anything past the last byte value, so CharRange(250, 300) sets 250
  // to 255; with `first` above `last` the set stays empty.
  for (unsigned c = first; c <= last && c < 256; ++c) set.set(c);
  return set;
}

TSynCharSet IdentifierWordCharacters(std::string_view extra) {
  return CharSetOf("_") | CharSetOf(extra) | CharRange('0', '9') | CharRange('A', 'Z') |
         CharRange('a', 'z') | CharRange(192, 214) | CharRange(216, 246) | CharRange(248, 255);
}

// ---- TSynHighlighterAttributes ----

TSynHighlighterAttributes::TSynHighlighterAttributes(std::string name) : m_name(std::move(name)) {}

void TSynHighlighterAttributes::SetBackground(TColor value) {
  if (m_background == value) return;
  m_background = value;
  Changed();
}

void TSynHighlighterAttributes::SetForeground(TColor value) {
  if (m_foreground == value) return;
  m_foreground = value;
  Changed();
}

void TSynHighlighterAttributes::SetStyle(TFontStyles value) {
  if (m_style == value) return;
  m_style = value;
  Changed();
}

// Until this runs the defaults are 0 while unset colours are clNone, so an untouched colour counts
// as stored.
void TSynHighlighterAttributes::RecordDefaults() {
  m_defaultBackground = m_background;
  m_defaultForeground = m_foreground;
  m_defaultStyle = m_style;
}

void TSynHighlighterAttributes::Changed() {
  if (m_onChange) m_onChange(this);
}

void TSynHighlighterAttributes::Assign(const TPersistent& source) {
  const auto* src = dynamic_cast<const TSynHighlighterAttributes*>(&source);
  if (!src) AssignError(source);
  if (src == this) return;
  m_name = src->m_name;
  // Compared before the copy so that several differing properties give one Changed call; a new
  // name alone gives none.
  const bool differs = m_background != src->m_background || m_foreground != src->m_foreground ||
                       m_style != src->m_style;
  m_background = src->m_background;
  m_foreground = src->m_foreground;
  m_style = src->m_style;
  if (differs) Changed();
}

// ---- TSynCustomHighlighter ----

TSynCustomHighlighter::TSynCustomHighlighter(TComponent* owner) : TComponent(owner) {
  m_wordBreakChars = CharSetOf("!\"'()*+,-./:;=?[\\]^{|}");
}

TSynCustomHighlighter::~TSynCustomHighlighter() {
  BeginDestruction();
  while (!m_styles.empty()) m_styles.pop_back();
}

int TSynCustomHighlighter::StyleCount() const {
  return static_cast<int>(m_styles.size());
}

TSynHighlighterAttributes* TSynCustomHighlighter::StyleAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_styles.size())) return nullptr;
  return m_styles[static_cast<size_t>(index)].get();
}

TSynCharSet TSynCustomHighlighter::WordCharacters() const {
  return CharRange(33, 255);
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddStyle(
    std::unique_ptr<TSynHighlighterAttributes> style) {
  // Finds the first style whose name is not less than the new one, which is both the insertion
  // point that keeps the list sorted and the only place a duplicate can stand.
  auto pos = std::lower_bound(m_styles.begin(), m_styles.end(), style->Name(),
                              [](const auto& existing, const std::string& name) {
                                return CompareTextAscii(existing->Name(), name) < 0;
                              });
  if (pos != m_styles.end() && CompareTextAscii((*pos)->Name(), style->Name()) == 0)
    throw EStringListError("String list does not allow duplicates");
  TSynHighlighterAttributes* raw = style.get();
  m_styles.insert(pos, std::move(style));
  return raw;
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddStyle(std::string name, TFontStyles style,
                                                           TColor foreground, TColor background) {
  auto attr = std::make_unique<TSynHighlighterAttributes>(std::move(name));
  attr->SetStyle(style);
  attr->SetForeground(foreground);
  attr->SetBackground(background);
  return AddStyle(std::move(attr));
}

// Belongs after the styles are added and coloured: their current values become the defaults, and a
// style added later has no handler to report its changes. The handlers can hold `this` because the
// highlighter owns the styles.
void TSynCustomHighlighter::ConnectStyles() {
  for (auto& style : m_styles) {
    style->SetOnChange([this](TSynHighlighterAttributes*) { SignalChange(); });
    style->RecordDefaults();
  }
}

void TSynCustomHighlighter::ScanToLineEnd() {
  while (!IsLineEnd()) AdvanceToken();
}

void TSynCustomHighlighter::ForEachToken(TTokenVisitor visit, void* context) {
  while (!IsLineEnd()) {
    if (!visit(context, CurrentTokenStart(), CurrentTokenLength(), CurrentTokenKind(),
               CurrentTokenStyle()))
      return;
    AdvanceToken();
  }
}

void TSynCustomHighlighter::ScanToColumn(int column) {
  struct TStop {
    static bool Visit(void* context, int start, int length, int, TSynHighlighterAttributes*) {
      // With column 10, a token at 4 of length 5 ends at 9 and the walk goes on; one of length 6
      // ends at 10 and stops it.
      return start + length < *static_cast<const int*>(context);
    }
  };
  ForEachToken(&TStop::Visit, &column);
}

void TSynCustomHighlighter::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  SignalChange();
}

void TSynCustomHighlighter::AddChangeListener(TSynChangeCallback callback, void* object) {
  m_listeners.push_back({callback, object});
}

void TSynCustomHighlighter::RemoveChangeListener(TSynChangeCallback callback, void* object) {
  // Removes every entry equal to the pair, so one call undoes repeated registrations of it.
  std::erase_if(m_listeners,
                [&](const Listener& l) { return l.callback == callback && l.object == object; });
}

void TSynCustomHighlighter::SignalChange() {
  // A listener may add or remove listeners while being told.
  const std::vector<Listener> listeners = m_listeners;
  for (const Listener& l : listeners) l.callback(l.object, this);
}

// `object` must have been registered as a TSynCustomHighlighter pointer, since the cast from void*
// relies on exactly that type. Listeners of the forwarding highlighter see it as the sender, not
// the one that changed first.
void TSynCustomHighlighter::SignalChangeCallback(void* object, TSynCustomHighlighter*) {
  static_cast<TSynCustomHighlighter*>(object)->SignalChange();
}

void TSynCustomHighlighter::Assign(const TPersistent& source) {
  const auto* src = dynamic_cast<const TSynCustomHighlighter*>(&source);
  if (!src) AssignError(source);
  if (src == this) return;
  // Styles are paired by exact name, letter case included, and those without a counterpart keep
  // their values. Copying an equal name leaves the sorted order intact. Each style that differs
  // signals through its own handler once ConnectStyles has run, so one Assign can signal several
  // times.
  for (int i = 0; i < StyleCount(); ++i) {
    TSynHighlighterAttributes* mine = StyleAt(i);
    for (int j = 0; j < src->StyleCount(); ++j) {
      TSynHighlighterAttributes* theirs = src->StyleAt(j);
      if (theirs->Name() == mine->Name()) mine->Assign(*theirs);
    }
  }
  m_wordBreakChars = src->m_wordBreakChars;
  SetDefaultFilter(src->DefaultFilter());
  SetEnabled(src->Enabled());
}

// ---- class list ----

namespace {
std::vector<TSynHighlighterClass>& ClassList() {
  // Built on the first call, so classes can register from static initialisers in other source
  // files whatever order those run in.
  static std::vector<TSynHighlighterClass> list;
  return list;
}
}  // namespace

const std::vector<TSynHighlighterClass>& GetPlaceableHighlighters() {
  return ClassList();
}

void RegisterPlaceableHighlighter(const TSynHighlighterClass& cls) {
  auto& list = ClassList();
  // The first registration of a name wins. The list keeps only a view of the name, so its
  // characters must stay alive as long as the entry is used.
  for (const auto& existing : list)
    if (existing.name == cls.name) return;
  list.push_back(cls);
}

// Matches letter case exactly and leaves `out` untouched when it returns false.
bool SyntaxFromName(std::string_view name, TSynSyntax& out) {
  if (name == "classic") {
    out = TSynSyntax::Classic;
    return true;
  }
  if (name == "modern") {
    out = TSynSyntax::Modern;
    return true;
  }
  return false;
}

std::string_view SyntaxName(TSynSyntax syntax) {
  return syntax == TSynSyntax::Modern ? "modern" : "classic";
}

void TSynCustomHighlighter::SetSyntax(TSynSyntax value) {
  // Reduced before the comparison, so asking for Modern in a classic-only language that is already
  // Classic counts as no change and signals nobody.
  if (!HasModernSyntax()) value = TSynSyntax::Classic;
  if (value == m_syntax) return;
  m_syntax = value;
  SignalChange();
}
