// Bracket and tag matching. Each line of the walk is scanned by the highlighter once, from its
// stored start state, and only the bytes that can matter are kept: brackets, and in markup
// the "<" that the markup language itself (not an embedded script) sees. A tag is then read
// from the text after its "<".
#include "platform/editor/BracketMatch.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "highlight/SynHighlighterMulti.h"
#include "platform/editor/EditorModel.h"
#include "platform/editor/MarkupNames.h"

namespace {

// Finds the partner of the bracket or markup tag at a caret. A matcher is built for each query:
// its constructor chooses the highlighter and collects the styles that count as markup, then the
// caret's line is scanned into marks, brackets are tried first and tags only when no bracket pair
// came of it. Both walks go line by line against a budget of bytes and lines, and give up without
// a pair when it is spent. The walk drives the model's own highlighter, so a query moves that
// highlighter's scan position.
enum class TClass : std::uint8_t { Code, String, Comment };

// A kind of token is named after its style, so the style's name tells comments and strings
// (attribute values, here-documents, character literals, patterns) from code.
TClass ClassOfStyleName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto has = [&lower](std::string_view part) {
    return lower.find(part) != std::string::npos;
  };
  // Comments are tested first, so a name with words of both kinds, such as "documentation string",
  // counts as a comment.
  if (has("comment") || has("documentation")) return TClass::Comment;
  if (has("string") || has("character") || has("value") || has("here-document") ||
      has("regular expression") || has("cdata") || has("template") || has("scalar"))
    return TClass::String;
  // A name with none of these words falls to code, where brackets may pair across tokens and
  // lines.
  return TClass::Code;
}

struct TMark {
  int byte;
  char c;
  TClass cls;
  // Tells apart two tokens of one class on the same line; in text no token covers it is the start
  // of that stretch.
  int tokenStart;
  bool markup;  // a "<" of the markup language
};

constexpr bool IsBracket(char c) {
  return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}
constexpr bool IsOpener(char c) {
  return c == '(' || c == '[' || c == '{';
}
// Expects a bracket: whatever is not listed, "}" included, gives "{".
constexpr char Partner(char c) {
  switch (c) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '[':
      return ']';
    case ']':
      return '[';
    case '{':
      return '}';
    default:
      return '{';
  }
}

using markup::IsNameChar;
using markup::IsNameStart;
using markup::IsVoidElement;

struct TTag {
  // Set only once the closing ">" is found. The name may already be filled in when this is still
  // false, so test this first.
  bool valid = false;
  bool end = false;
  bool selfClosing = false;
  std::string name;  // lower case in HTML
  TTextRange nameRange;
  TTextCoord lt;
  TTextCoord after;  // after its ">"
};

class TMatcher {
 public:
  TMatcher(TEditorModel& model, const TMatchWindow& window) : m_model(model), m_window(window) {
    // A disabled highlighter counts as none: all text is then code and no tags are matched.
    m_highlighter =
        model.Highlighter() && model.Highlighter()->Enabled() ? model.Highlighter() : nullptr;
    FindMarkup();
  }

  std::optional<TMatchPair> Find(TTextCoord caret);

 private:
  void FindMarkup();
  TClass ClassOf(const TSynHighlighterAttributes* style);
  // The marks of a line; false when the line is too long to look at.
  bool Scan(int line, std::vector<TMark>& out);
  // Counts a line against the window; false once the window is spent.
  bool Spend(int line);

  std::optional<TMatchPair> MatchBracket(TTextCoord caret, const std::vector<TMark>& marks);
  std::optional<TMatchPair> MatchTag(TTextCoord caret, const std::vector<TMark>& marks);
  TTag ReadTag(TTextCoord lt) const;
  // An exact compare is enough, as ReadTag has already lowered HTML names; XML names keep their
  // case and must agree in it.
  bool SameName(const std::string& a, const std::string& b) const { return a == b; }

  TEditorModel& m_model;
  TMatchWindow m_window;
  TSynCustomHighlighter* m_highlighter = nullptr;
  bool m_markup = false;
  bool m_html = false;
  // Held by address, so a style of an embedded language is not taken for markup because its name
  // is the same.
  std::vector<const TSynHighlighterAttributes*> m_markupStyles;
  // Remembers the class found for each style, so that a name is lowered and searched once and not
  // for every token.
  std::vector<std::pair<const TSynHighlighterAttributes*, TClass>> m_classes;
  std::int64_t m_bytesSpent = 0;
  int m_linesSpent = 0;
};

void TMatcher::FindMarkup() {
  const TSynCustomHighlighter* h = m_highlighter;
  // A page's markers and its outer language are markup; what its blocks embed is not. Pages
  // nest a few deep (PHP on HTML); a longer chain is a loop and has no markup.
  for (int depth = 0; const auto* multi = dynamic_cast<const TSynMultiSyn*>(h); ++depth) {
    // Leaves m_markup false, so the styles gathered up to here have no effect.
    if (depth == 8) return;
    for (int i = 0; i < multi->StyleCount(); ++i) m_markupStyles.push_back(multi->StyleAt(i));
    h = multi->DefaultHighlighter();
  }
  if (!h) return;
  m_html = h->ClassName() == "TSynHTMLSyn";
  m_markup = m_html || h->ClassName() == "TSynXMLSyn";
  if (!m_markup) return;
  for (int i = 0; i < h->StyleCount(); ++i) m_markupStyles.push_back(h->StyleAt(i));
}

TClass TMatcher::ClassOf(const TSynHighlighterAttributes* style) {
  if (!style) return TClass::Code;
  for (const auto& [known, cls] : m_classes)
    if (known == style) return cls;
  const TClass cls = ClassOfStyleName(style->Name());
  m_classes.emplace_back(style, cls);
  return cls;
}

// The extra byte stands for the line break, so empty lines cost something too. Reaching the limit
// exactly still passes: with a window of 10 bytes, two lines of 4 bytes spend 10 and go on, a
// third makes 15 and ends the walk.
bool TMatcher::Spend(int line) {
  m_bytesSpent += m_model.LineLength(TLineIndex(line)) + 1;
  ++m_linesSpent;
  return m_bytesSpent <= m_window.bytes && m_linesSpent <= m_window.lines;
}

bool TMatcher::Scan(int line, std::vector<TMark>& out) {
  out.clear();
  const TLineIndex index(line);
  const std::string_view text = m_model.Line(index);
  if (static_cast<std::int64_t>(text.size()) > m_window.bytes) return false;
  const auto collect = [&](int from, int to, TClass cls, bool markup) {
    for (int i = from; i < to; ++i) {
      const char c = text[static_cast<size_t>(i)];
      if (IsBracket(c) || (markup && c == '<')) out.push_back({i, c, cls, from, markup});
    }
  };
  if (!m_highlighter) {
    collect(0, static_cast<int>(text.size()), TClass::Code, false);
    return true;
  }
  // A walk may go upwards or start anywhere, so the state the highlighter was left in says nothing
  // about this line; its stored start state must be put back before the line begins.
  m_model.RestoreLineStart(index);
  m_highlighter->BeginLine(m_model.Buffer().LineText(line), line);
  // The token callback is a plain function with a context pointer, so this carries what a
  // capturing lambda would hold.
  struct TVisit {
    TMatcher* self;
    decltype(collect)* emit;
    int end;
    static bool Token(void* context, int start, int length, int, TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(context);
      const TClass cls = v->self->ClassOf(style);
      const auto& markupStyles = v->self->m_markupStyles;
      const bool markup =
          v->self->m_markup && cls == TClass::Code &&
          std::find(markupStyles.begin(), markupStyles.end(), style) != markupStyles.end();
      (*v->emit)(start, start + length, cls, markup);
      // Keeps the furthest byte a token reached, from which the rest of the line is collected
      // below.
      v->end = std::max(v->end, start + length);
      return true;
    }
  } visit{this, &collect, 0};
  m_highlighter->ForEachToken(&TVisit::Token, &visit);
  // A NUL byte ends the scan but not the line: the rest is plain.
  collect(visit.end, static_cast<int>(text.size()), TClass::Code, false);
  return true;
}

std::optional<TMatchPair> TMatcher::Find(TTextCoord caret) {
  const int line = caret.line.Value();
  if (line < 0 || line >= m_model.ViewLineCount()) return std::nullopt;
  std::vector<TMark> marks;
  if (!Scan(line, marks)) return std::nullopt;
  if (auto pair = MatchBracket(caret, marks)) return pair;
  if (m_markup) return MatchTag(caret, marks);
  return std::nullopt;
}

std::optional<TMatchPair> TMatcher::MatchBracket(TTextCoord caret,
                                                 const std::vector<TMark>& marks) {
  const int at = caret.byte.Value();
  const TMark* origin = nullptr;
  // The bracket right after the caret wins over the one before it: in "()" with the caret between
  // them, the ")" is the origin.
  for (const TMark& m : marks)
    if (m.byte == at && IsBracket(m.c)) origin = &m;
  if (!origin)
    for (const TMark& m : marks)
      if (m.byte == at - 1 && IsBracket(m.c)) origin = &m;
  if (!origin) return std::nullopt;
  const TMark from = *origin;
  const int line = caret.line.Value();
  const bool forward = IsOpener(from.c);
  const char partner = Partner(from.c);
  // Only in code does a bracket pair beyond its own token.
  const bool ownToken = from.cls != TClass::Code;
  // The origin is visited as well and raises this to 1. In "(a(b))" from byte 0 it goes 1, 2, 1
  // and reaches 0 at byte 5, the partner.
  int depth = 0;
  // Starts with the marks Find already has, so the caret's line is not scanned twice.
  std::vector<TMark> lineMarks = marks;
  m_bytesSpent = 0;
  m_linesSpent = 0;
  for (int l = line; l >= 0 && l < m_model.ViewLineCount(); l += forward ? 1 : -1) {
    if (!Spend(l)) return std::nullopt;
    if (l != line && !Scan(l, lineMarks)) return std::nullopt;
    const auto visit = [&](const TMark& m) -> int {  // 1 found, -1 give up, 0 go on
      // Skips what lies behind the origin; the strict compare lets the origin itself through to be
      // counted.
      if (l == line && (forward ? m.byte < from.byte : m.byte > from.byte)) return 0;
      if (ownToken && (l != line || m.tokenStart != from.tokenStart))
        return forward == (l > line || m.tokenStart > from.tokenStart) ? -1 : 0;
      // A bracket in a string or comment does not disturb the count in code, nor do brackets of
      // another shape.
      if (m.cls != from.cls) return 0;
      if (m.c == from.c)
        ++depth;
      else if (m.c == partner && --depth == 0)
        return 1;
      return 0;
    };
    const auto found = [&](const TMark& m) {
      return TMatchPair{
          {{TLineIndex(line), TByteOffset(from.byte)},
           {TLineIndex(line), TByteOffset(from.byte + 1)}},
          {{TLineIndex(l), TByteOffset(m.byte)}, {TLineIndex(l), TByteOffset(m.byte + 1)}},
          false};
    };
    if (forward) {
      for (const TMark& m : lineMarks) {
        const int r = visit(m);
        if (r > 0) return found(m);
        if (r < 0) return std::nullopt;
      }
    } else {
      // Marks are stored from left to right, so the upward walk reads them from the end to meet
      // the nearest first.
      for (auto it = lineMarks.rbegin(); it != lineMarks.rend(); ++it) {
        const int r = visit(*it);
        if (r > 0) return found(*it);
        if (r < 0) return std::nullopt;
      }
    }
    // Inside a string or comment the search ends with the caret's line, even if the comment itself
    // goes on.
    if (ownToken) return std::nullopt;
  }
  return std::nullopt;
}

// Reads from the text alone, without the highlighter, so it can be called in the middle of a walk
// without disturbing the scan. The lines it reads are not counted against the window.
TTag TMatcher::ReadTag(TTextCoord lt) const {
  TTag tag;
  tag.lt = lt;
  int line = lt.line.Value();
  std::string_view text = m_model.Line(lt.line);
  size_t i = static_cast<size_t>(lt.byte.Value()) + 1;
  if (i < text.size() && text[i] == '/') {
    tag.end = true;
    ++i;
  }
  if (i >= text.size() || !IsNameStart(text[i])) return tag;
  const size_t nameStart = i;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  tag.name.assign(text.substr(nameStart, i - nameStart));
  if (m_html)
    for (char& c : tag.name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Covers the name without "<" or "/": for "</div>" at byte 0 it runs from 2 to 5.
  tag.nameRange = {{lt.line, TByteOffset(static_cast<int>(nameStart))},
                   {lt.line, TByteOffset(static_cast<int>(i))}};
  // The attributes may run over a few lines; quoted values may hold ">".
  constexpr int kMostLines = 64;
  // Lives outside the line loop, so a quoted value that runs over a line break still hides a ">"
  // on the next line.
  char quote = 0;
  // The last character outside quoted values that is not a blank, so "<br / >" counts as
  // self-closing too.
  char last = 0;
  for (int lines = 0; lines < kMostLines;) {
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        tag.valid = true;
        tag.selfClosing = last == '/';
        tag.after = {TLineIndex(line), TByteOffset(static_cast<int>(i + 1))};
        return tag;
      } else if (c == '<') {
        return tag;  // a tag left open
      }
      if (c != ' ' && c != '\t') last = c;
    }
    if (++line >= m_model.ViewLineCount()) return tag;
    ++lines;
    text = m_model.Line(TLineIndex(line));
    i = 0;
  }
  return tag;
}

std::optional<TMatchPair> TMatcher::MatchTag(TTextCoord caret, const std::vector<TMark>& marks) {
  const int at = caret.byte.Value();
  const int line = caret.line.Value();
  // The tag that starts at the caret, else the last one started before it if the caret is
  // inside it or just after its ">".
  TTag origin;
  for (const TMark& m : marks)
    if (m.markup && m.byte == at) origin = ReadTag({caret.line, TByteOffset(m.byte)});
  if (!origin.valid) {
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      // Only the nearest "<" before the caret is tried. For "<b>" at byte 0 the tag ends at 3, so
      // carets 1 to 3 belong to it and 4 does not.
      if (!it->markup || it->byte >= at) continue;
      TTag tag = ReadTag({caret.line, TByteOffset(it->byte)});
      if (tag.valid && tag.after >= caret) origin = std::move(tag);
      break;
    }
  }
  if (!origin.valid || origin.selfClosing) return std::nullopt;
  if (m_html && IsVoidElement(origin.name)) return std::nullopt;
  m_bytesSpent = 0;
  m_linesSpent = 0;
  const auto pair = [&origin](const TTag& partner) {
    return TMatchPair{origin.nameRange, partner.nameRange, true};
  };
  std::vector<TMark> lineMarks;
  // Starts at 1 because both walks leave out the origin, unlike the bracket walk. From the first
  // tag of "<b><b></b></b>" it goes 2, 1, 0 and pairs with the last.
  int depth = 1;
  if (!origin.end) {
    // Marks before this point belong to the origin or to a tag already read, such as a "<" in an
    // attribute value, and must not start a tag of their own.
    TTextCoord skipTo = origin.after;
    for (int l = line; l < m_model.ViewLineCount(); ++l) {
      if (!Spend(l) || !Scan(l, lineMarks)) return std::nullopt;
      for (const TMark& m : lineMarks) {
        const TTextCoord lt{TLineIndex(l), TByteOffset(m.byte)};
        if (!m.markup || lt < skipTo) continue;
        const TTag tag = ReadTag(lt);
        if (!tag.valid) continue;
        skipTo = tag.after;
        if (!SameName(tag.name, origin.name)) continue;
        if (tag.end) {
          if (--depth == 0) return pair(tag);
        } else if (!tag.selfClosing) {
          ++depth;
        }
      }
    }
    return std::nullopt;
  }
  // A tag can only be read forwards from its "<", so the upward walk gathers the tags of a line
  // from left to right and then counts them in reverse.
  std::vector<TTag> tags;
  for (int l = line; l >= 0; --l) {
    if (!Spend(l) || !Scan(l, lineMarks)) return std::nullopt;
    tags.clear();
    TTextCoord skipTo{TLineIndex(l), TByteOffset(0)};
    for (const TMark& m : lineMarks) {
      const TTextCoord lt{TLineIndex(l), TByteOffset(m.byte)};
      // On the caret's line the origin and what follows it are left out, as the partner of an end
      // tag comes before it.
      if (!m.markup || lt < skipTo || (l == line && lt >= origin.lt)) continue;
      TTag tag = ReadTag(lt);
      if (!tag.valid) continue;
      skipTo = tag.after;
      if (SameName(tag.name, origin.name)) tags.push_back(std::move(tag));
    }
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
      // Going up, the roles are swapped: an end tag opens a nested pair and a start tag closes it.
      if (it->end) {
        ++depth;
      } else if (!it->selfClosing && --depth == 0) {
        return pair(*it);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TMatchPair> TBracketMatch::Find(TEditorModel& model, TTextCoord caret,
                                              const TMatchWindow& window) {
  // Leaves before a matcher is built, as there is no line to scan.
  if (model.ViewLineCount() == 0) return std::nullopt;
  return TMatcher(model, window).Find(caret);
}

TTextCoord TBracketMatch::JumpTarget(const TMatchPair& pair, TTextCoord caret) {
  if (pair.tag) return pair.match.from;
  // Keeps the caret on the same side of the bracket: in "(a)" a caret at 0 goes to 2 and one at 1
  // goes to 3, so a second jump leads back.
  return pair.at.from == caret ? pair.match.from : pair.match.to;
}
