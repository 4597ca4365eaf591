// The aids ask the highlighter about the caret's line only, and only on the keys that need
// it (a quote, "</", Enter after an opener); a line is looked at no further than a bounded
// distance, so a keystroke costs the same in a huge file or on a megabyte-long line.
#include "platform/editor/TypingAids.h"

#include <algorithm>
#include <cstring>

#include "highlight/SynHighlighter.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/CharNav.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/OpenTag.h"

namespace {

// Beyond this byte of a line the highlighter is not asked: quotes pair by their
// neighbours alone there.
constexpr int kProbeLimit = 64 * 1024;
// How much markup before the caret is searched for the tag "</" closes.
constexpr int kTagLines = 2000;
constexpr size_t kTagBytes = 256 * 1024;

// Before these (or a blank, or the line's end) a typed opener gets its closer; before
// anything else, a word say, the user is more likely wrapping it by hand.
constexpr std::string_view kPairsBefore = ";:.,=}])>";

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '_' ||
         u >= 0x80;
}

char OpenerOf(char closer) {
  switch (closer) {
    case ')':
      return '(';
    case ']':
      return '[';
    case '}':
      return '{';
    default:
      return IsQuote(closer) ? closer : 0;
  }
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Comments and strings by their style: the language's own roles, and the names the
// languages give their other kinds of either.
bool IsTextStyle(const TSynCustomHighlighter* language, const TSynHighlighterAttributes* style) {
  if (!style) return false;
  if (language && (style == language->StyleForRole(SYN_ATTR_COMMENT) ||
                   style == language->StyleForRole(SYN_ATTR_STRING)))
    return true;
  const std::string& name = style->Name();
  return Contains(name, "Comment") || Contains(name, "String") || Contains(name, "Documentation") ||
         Contains(name, "Character") || Contains(name, "Here-document");
}

// Whether a comment or string token is finished at its last byte, so that the place after
// it is outside again.
bool IsClosedToken(std::string_view token) {
  if (token.size() >= 2 && (IsQuote(token.front()) || token.front() == '`') &&
      token.back() == token.front())
    return true;
  return token.ends_with("*/") || token.ends_with("-->");
}

const TSynCustomHighlighter* InCharge(const TSynCustomHighlighter* highlighter) {
  while (auto* multi = dynamic_cast<const TSynMultiSyn*>(highlighter)) {
    const int scheme = multi->CurrentScheme();
    highlighter = scheme >= 0 && scheme < multi->Schemes()->Count()
                      ? multi->Schemes()->Items(scheme)->Highlighter()
                      : multi->DefaultHighlighter();
  }
  return highlighter;
}

const TSynCustomHighlighter* DefaultLanguage(const TSynCustomHighlighter* highlighter) {
  while (auto* multi = dynamic_cast<const TSynMultiSyn*>(highlighter))
    highlighter = multi->DefaultHighlighter();
  return highlighter;
}

std::string_view LanguageName(const TSynCustomHighlighter* language, std::string& holder) {
  holder = language ? language->LanguageName() : std::string();
  return holder;
}

// Selecting in the normal mode while a command works in text places.
class TNormalMode {
 public:
  explicit TNormalMode(TEditorModel& model) : m_model(model), m_mode(model.SelectionMode()) {
    if (m_mode != TSelectionMode::smNormal) m_model.SetSelectionMode(TSelectionMode::smNormal);
  }
  ~TNormalMode() {
    if (m_mode != TSelectionMode::smNormal) m_model.SetSelectionMode(m_mode);
  }
  TNormalMode(const TNormalMode&) = delete;
  TNormalMode& operator=(const TNormalMode&) = delete;

 private:
  TEditorModel& m_model;
  TSelectionMode m_mode;
};

class TUndoStep {
 public:
  explicit TUndoStep(TEditorModel& model) : m_model(model) { m_model.BeginUndoBlock(); }
  ~TUndoStep() { m_model.EndUndoBlock(); }
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

 private:
  TEditorModel& m_model;
};

TEditPoint At(TLineIndex line, int byte) {
  return TEditPoint{{line, TByteOffset(byte)}, 0};
}

// Bytes [from, to) of a line taken away as one undo step, the caret back at `from`.
void DeleteInLine(TEditorModel& model, TLineIndex line, int from, int to) {
  TUndoStep step(model);
  TNormalMode normal(model);
  model.SetSelection(At(line, from), At(line, to));
  model.DeleteLeft();
}

}  // namespace

void TTypingAids::SetOptions(const TTypingOptions& options) {
  m_options = options;
  m_closers.clear();
}

void TTypingAids::Sync() {
  if (m_model.Revision() != m_revision || m_model.Caret().at.line != m_closerLine)
    m_closers.clear();
}

void TTypingAids::Done() {
  m_revision = m_model.Revision();
  m_closerLine = m_model.Caret().at.line;
}

void TTypingAids::Shift(TByteOffset from, int bytes) {
  for (TCloser& closer : m_closers)
    if (closer.byte >= from) closer.byte += TByteOffset(bytes);
}

int TTypingAids::CloserAt(TByteOffset byte, char closer) const {
  for (size_t k = m_closers.size(); k-- > 0;)
    if (m_closers[k].byte == byte && m_closers[k].closer == closer) return static_cast<int>(k);
  return -1;
}

TTypingAids::TPlace TTypingAids::PlaceAt(TLineIndex line, TByteOffset byte, bool caretAfter) {
  TSynCustomHighlighter* highlighter = m_model.Highlighter();
  if (!highlighter) return {};
  if (byte.Value() > kProbeLimit) return {DefaultLanguage(highlighter), false};
  // The start state first: getting it may scan earlier lines, which reuses the line buffer.
  m_model.RestoreLineStart(line);
  const std::string_view text = m_model.Line(line);
  highlighter->BeginLine(m_model.Buffer().LineText(line.Value()), line.Value());
  const int target = byte.Value();
  const int length = static_cast<int>(text.size());
  while (!highlighter->IsLineEnd()) {
    const int end = highlighter->CurrentTokenStart() + highlighter->CurrentTokenLength();
    if (target < end || end >= length) break;
    highlighter->AdvanceToken();
  }
  TPlace place{InCharge(highlighter), false};
  if (highlighter->IsLineEnd()) return place;
  place.inText = IsTextStyle(place.language, highlighter->CurrentTokenStyle());
  place.tokenLength = highlighter->CurrentTokenLength();
  if (place.inText && caretAfter) {
    const int start = highlighter->CurrentTokenStart();
    const int end = start + highlighter->CurrentTokenLength();
    if (end == target + 1 && start >= 0 && end <= length)
      place.inText = !IsClosedToken(text.substr(size_t(start), size_t(end - start)));
  }
  return place;
}

bool TTypingAids::PairsHere(char typed, std::string_view line, TByteOffset at) {
  const auto byte = static_cast<size_t>(at.Value());
  if (byte < line.size()) {
    const char next = line[byte];
    if (!IsBlank(next) && kPairsBefore.find(next) == std::string_view::npos) return false;
  }
  if (!IsQuote(typed)) return true;
  // An apostrophe in a word, a quote after a quote, or one inside a comment or a string is
  // just a character.
  if (byte > 0 && (IsWordByte(line[byte - 1]) || line[byte - 1] == typed)) return false;
  if (byte > 0 && PlaceAt(m_model.Caret().at.line, at - TByteOffset(1), true).inText) return false;
  return true;
}

bool TTypingAids::CompleteEndTag() {
  const TEditPoint caret = m_model.Caret();
  const TLineIndex lineIndex = caret.at.line;
  const int byte = caret.at.byte.Value();
  const std::string_view line = m_model.Line(lineIndex);
  if (byte == 0 || line[size_t(byte - 1)] != '<') return false;
  const TPlace place = PlaceAt(lineIndex, TByteOffset(byte - 1), false);
  std::string holder;
  const std::string_view language = LanguageName(place.language, holder);
  const bool html = language == "HTML document";
  if ((!html && language != "XML document") || place.inText) return false;

  // The markup before the "<": whole lines back to a bounded distance, then this line.
  std::string text;
  const size_t own = std::min(size_t(byte - 1), kTagBytes);
  size_t bytes = own;
  int first = lineIndex.Value();
  while (first > 0 && lineIndex.Value() - first < kTagLines && bytes < kTagBytes)
    bytes += size_t(m_model.LineLength(TLineIndex(--first))) + 1;
  text.reserve(bytes);
  for (int k = first; k < lineIndex.Value(); ++k) {
    text += m_model.Line(TLineIndex(k));
    text += '\n';
  }
  text += m_model.Line(lineIndex).substr(size_t(byte - 1) - own, own);
  const std::string name = NearestOpenTag(text, html);
  if (name.empty()) return false;
  PlainType("/" + name + ">");
  return true;
}

void TTypingAids::WrapSelection(char opener, char closer) {
  {
    TUndoStep step(m_model);
    const std::int64_t start = m_model.SelStart();
    const std::string selected = m_model.SelText();
    m_model.SetSelText(std::string(1, opener) + selected + closer);
    m_model.SetSelStart(start + 1);
    m_model.SetSelEnd(start + 1 + static_cast<std::int64_t>(selected.size()));
  }
  m_closers.clear();
  Done();
}

void TTypingAids::PlainType(std::string_view text) {
  const TEditPoint before = m_model.Caret();
  const bool shifts = !m_model.SelAvail() && !m_model.ColumnBlock() && m_model.InsertMode() &&
                      before.beyond == 0 && text.find_first_of("\r\n") == std::string_view::npos;
  m_model.TypeText(text);
  if (shifts)
    Shift(before.at.byte, static_cast<int>(text.size()));
  else
    m_closers.clear();
  Done();
}

void TTypingAids::Type(std::string_view text) {
  Sync();
  if (!m_options.autoClose || text.size() != 1 || m_model.ReadOnly() || !m_model.InsertMode() ||
      m_model.ColumnBlock() || m_model.Caret().beyond > 0) {
    PlainType(text);
    return;
  }
  const char typed = text[0];
  const char closer = IsQuote(typed) ? typed : CloserOf(typed);
  if (m_model.SelAvail()) {
    if (closer && m_model.SelectionMode() == TSelectionMode::smNormal)
      WrapSelection(typed, closer);
    else
      PlainType(text);
    return;
  }
  const TLineIndex lineIndex = m_model.Caret().at.line;
  const TByteOffset byte = m_model.Caret().at.byte;
  const std::string_view line = m_model.Line(lineIndex);
  const auto at = static_cast<size_t>(byte.Value());
  if (OpenerOf(typed) && at < line.size() && line[at] == typed) {
    const int k = CloserAt(byte, typed);
    if (k >= 0) {
      m_closers.erase(m_closers.begin() + k);
      m_model.MoveCaretTo(At(lineIndex, byte.Value() + 1), false);
      Done();
      return;
    }
  }
  if (typed == '/' && CompleteEndTag()) return;
  if (closer && PairsHere(typed, line, byte)) {
    {
      TUndoStep step(m_model);
      m_model.TypeText(std::string{typed, closer});
      m_model.MoveCaretTo(At(lineIndex, byte.Value() + 1), false);
    }
    Shift(byte, 2);
    m_closers.push_back({byte + TByteOffset(1), closer});
    Done();
    return;
  }
  PlainType(text);
}

void TTypingAids::Tab() {
  Sync();
  if (!m_options.insertSpaces || m_model.ReadOnly()) {
    PlainType("\t");
    return;
  }
  // From the left edge of what the spaces replace.
  TDisplayColumn column = m_model.DisplayColumnOf(m_model.Caret());
  if (m_model.SelAvail() || m_model.ColumnBlock())
    column = std::min(m_model.DisplayColumnOf(m_model.SelectionAnchor()),
                      m_model.DisplayColumnOf(m_model.SelectionActive()));
  if (m_model.SelAvail() && m_model.SelectionMode() == TSelectionMode::smNormal)
    column = m_model.DisplayColumnOf(m_model.BlockBegin());
  PlainType(SpacesToNextStop(column.Value(), m_model.TabWidth()));
}

void TTypingAids::Backspace() {
  Sync();
  const TEditPoint caret = m_model.Caret();
  const TLineIndex lineIndex = caret.at.line;
  const int byte = caret.at.byte.Value();
  if (m_model.ReadOnly() || m_model.SelAvail() || m_model.ColumnBlock() || caret.beyond > 0 ||
      byte == 0) {
    m_model.DeleteLeft();
    m_closers.clear();
    Done();
    return;
  }
  const std::string_view line = m_model.Line(lineIndex);
  const auto at = static_cast<size_t>(byte);
  if (m_options.autoClose && at < line.size()) {
    const int k = CloserAt(caret.at.byte, line[at]);
    if (k >= 0 && line[at - 1] == OpenerOf(line[at])) {
      m_closers.erase(m_closers.begin() + k);
      DeleteInLine(m_model, lineIndex, byte - 1, byte + 1);
      Shift(caret.at.byte, -2);
      Done();
      return;
    }
  }
  int from = TCharNav::Previous(line, caret.at.byte).Value();
  if (m_options.insertSpaces && line[at - 1] == ' ' && LeadingBlanks(line) >= at) {
    const int tabWidth = m_model.TabWidth();
    const int stop = PreviousStop(BlankWidth(line.substr(0, at), tabWidth), tabWidth);
    from = byte;
    while (from > 0 && line[size_t(from - 1)] == ' ' &&
           BlankWidth(line.substr(0, size_t(from - 1)), tabWidth) >= stop)
      --from;
  }
  std::erase_if(m_closers,
                [&](const TCloser& c) { return c.byte.Value() >= from && c.byte.Value() < byte; });
  if (from == byte - 1 || from == TCharNav::Previous(line, caret.at.byte).Value())
    m_model.DeleteLeft();
  else
    DeleteInLine(m_model, lineIndex, from, byte);
  Shift(caret.at.byte, from - byte);
  Done();
}

void TTypingAids::NewLine() {
  m_closers.clear();
  const TEditPoint caret = m_model.Caret();
  if (!m_options.smartIndent || m_model.ReadOnly() || !(m_model.Options() & eoAutoIndent) ||
      m_model.SelAvail() || m_model.ColumnBlock() || caret.beyond > 0) {
    m_model.NewLine();
    Done();
    return;
  }
  const TLineIndex lineIndex = caret.at.line;
  const auto byte = static_cast<size_t>(caret.at.byte.Value());
  const std::string_view line = m_model.Line(lineIndex);
  const std::string indent(line.substr(0, std::min(LeadingBlanks(line), byte)));
  const size_t last = line.substr(0, byte).find_last_not_of(" \t");
  if (last == std::string_view::npos) {
    m_model.NewLine();
    Done();
    return;
  }
  const char opener = line[last];
  const TPlace place = PlaceAt(lineIndex, TByteOffset(static_cast<int>(last)), false);
  std::string holder;
  const std::string_view language = LanguageName(place.language, holder);
  // A bracket that is a token of its own is a bracket, whatever style shows it (CSS draws
  // its braces in the string style).
  const bool inText = place.inText && place.tokenLength != 1;
  if (inText || BlockOpenersOf(language).find(opener) == std::string_view::npos) {
    m_model.NewLine();
    Done();
    return;
  }
  // YAML takes no tabs in its indentation.
  const bool spaces = m_options.insertSpaces || language == "YAML";
  const int tabWidth = m_model.TabWidth();
  const std::string level = IndentLevel(BlankWidth(indent, tabWidth), tabWidth, spaces);
  const std::string text = "\n" + indent + level;
  const char closer = CloserOf(opener);
  if (closer && byte < line.size() && line[byte] == closer) {
    // Between a pair: the closer goes down to a line of its own at the old indent.
    TUndoStep step(m_model);
    m_model.TypeText(text + "\n" + indent);
    m_model.MoveCaretTo(
        At(lineIndex + TLineIndex(1), static_cast<int>(indent.size() + level.size())), false);
  } else {
    m_model.TypeText(text);
  }
  Done();
}
