// Feeds arbitrary lines and restored line states to every highlighter the program builds
// and checks the scanning contract: the scan ends, tokens follow each other from column 0
// without gaps, their texts make up the line up to its first NUL, nothing is read past the
// line (each line sits in a buffer of exactly its size), and a line scanned alone from the
// state (and line context) the continuous scan reached gives the continuous scan's tokens,
// and ScanToLineEnd reaches the line end and the state the token-by-token walk does.
//
// Input: byte 0 picks the highlighter, byte 1 the SQL dialect (its high bit the modern
// rules), bytes 2-5 a line state to restore before the first line (0 means reset), the rest
// are lines split at LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Highlighters.h"

namespace {

struct TToken {
  int start;
  int kind;
  std::string text;
  const TSynHighlighterAttributes* style;
  bool operator==(const TToken&) const = default;
};

[[noreturn]] void Fail(const char* what, const std::string& who, int line) {
  std::fprintf(stderr, "contract broken by %s on line %d: %s\n", who.c_str(), line, what);
  std::abort();
}

std::vector<TToken> ScanLine(TSynCustomHighlighter& h, const std::string& line, int number,
                             const std::string& who) {
  // An exact-size copy, so that AddressSanitizer sees any read past the NUL.
  auto buffer = std::make_unique<char[]>(line.size() + 1);
  std::memcpy(buffer.get(), line.data(), line.size());
  buffer[line.size()] = '\0';
  const size_t visible = std::strlen(buffer.get());
  std::vector<TToken> tokens;
  h.BeginLine(buffer.get(), number);
  size_t pos = 0;
  const size_t limit = 4 * visible + 64;
  while (!h.IsLineEnd()) {
    if (tokens.size() > limit) Fail("the scan does not end", who, number);
    TToken t{h.CurrentTokenStart(), h.CurrentTokenKind(), h.CurrentTokenText(),
             h.CurrentTokenStyle()};
    if (t.start != static_cast<int>(pos))
      Fail("a token does not start where the last ended", who, number);
    if (static_cast<int>(t.text.size()) != h.CurrentTokenLength())
      Fail("CurrentTokenLength differs from the text", who, number);
    if (pos + t.text.size() > visible) Fail("a token runs past the line", who, number);
    if (std::memcmp(buffer.get() + pos, t.text.data(), t.text.size()) != 0)
      Fail("a token's text is not the line's", who, number);
    pos += t.text.size();
    tokens.push_back(std::move(t));
    h.AdvanceToken();
  }
  if (pos != visible) Fail("the tokens end before the line does", who, number);
  return tokens;
}

// The same line through ForEachToken, from the same state.
std::vector<TToken> VisitLine(TSynCustomHighlighter& h, const std::string& line, int number) {
  auto buffer = std::make_unique<char[]>(line.size() + 1);
  std::memcpy(buffer.get(), line.data(), line.size());
  buffer[line.size()] = '\0';
  struct TVisit {
    const char* line;
    std::vector<TToken> tokens;
    static bool Token(void* self, int start, int length, int kind,
                      TSynHighlighterAttributes* style) {
      auto* v = static_cast<TVisit*>(self);
      v->tokens.push_back(
          {start, kind, std::string(v->line + start, static_cast<size_t>(length)), style});
      return true;
    }
  } visit{buffer.get(), {}};
  h.BeginLine(buffer.get(), number);
  h.ForEachToken(&TVisit::Token, &visit);
  return visit.tokens;
}

struct TTargets {
  THighlighters configured;
  std::vector<std::unique_ptr<TSynCustomHighlighter>> classes;
  std::vector<std::pair<std::string, TSynCustomHighlighter*>> all;
  TTargets() {
    for (const auto& inst : configured.Instances())
      if (inst.highlighter) all.emplace_back(std::string(inst.name), inst.highlighter);
    for (const auto& cls : GetPlaceableHighlighters()) {
      classes.push_back(cls.create());
      all.emplace_back(std::string(cls.name), classes.back().get());
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static TTargets targets;
  if (targets.all.empty() || size < 6) return 0;
  auto& [who, h] = targets.all[data[0] % targets.all.size()];
  if (h == targets.configured.SynSQL) {
    try {
      const auto& dialects = THighlighters::SQLDialectNames();
      targets.configured.SetSQLDialect(dialects[(data[1] & 0x7F) % dialects.size()]);
    } catch (const std::exception&) {
    }
  }
  // The high bit of byte 1 picks the modern rules for every instance that has them.
  const TSynSyntax syntax = (data[1] & 0x80) != 0 ? TSynSyntax::Modern : TSynSyntax::Classic;
  targets.configured.SetSyntax(syntax);
  h->SetSyntax(syntax);
  TLineState restore;
  std::memcpy(&restore, data + 2, sizeof restore);
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 6; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  lines.push_back(current);

  h->ResetLineState();
  if (restore != 0) h->RestoreLineState(restore);
  const TLineState first = h->SaveLineState();
  std::vector<TLineState> starts;
  std::vector<TLineContext> contexts;
  std::vector<std::vector<TToken>> continuous;
  std::vector<TLineState> ends;
  for (size_t k = 0; k < lines.size(); ++k) {
    starts.push_back(h->SaveLineState());
    contexts.emplace_back();
    h->SaveLineContext(contexts.back(), static_cast<int>(k) - 1);
    continuous.push_back(ScanLine(*h, lines[k], static_cast<int>(k), who));
    ends.push_back(h->SaveLineState());
  }
  // ScanToLineEnd, which the background scan of line states uses, ends each line where the
  // walk did and in the same state.
  h->ResetLineState();
  if (restore != 0) h->RestoreLineState(restore);
  if (h->SaveLineState() == first) {
    for (size_t k = 0; k < lines.size(); ++k) {
      auto buffer = std::make_unique<char[]>(lines[k].size() + 1);
      std::memcpy(buffer.get(), lines[k].data(), lines[k].size());
      buffer[lines[k].size()] = '\0';
      h->BeginLine(buffer.get(), static_cast<int>(k));
      h->ScanToLineEnd();
      if (!h->IsLineEnd()) Fail("ScanToLineEnd stops before the line's end", who, static_cast<int>(k));
      if (h->SaveLineState() != ends[k])
        Fail("ScanToLineEnd reaches another state than the walk", who, static_cast<int>(k));
    }
  }
  // ForEachToken over the same lines from the same state gives the same tokens and states.
  h->ResetLineState();
  if (restore != 0) h->RestoreLineState(restore);
  if (h->SaveLineState() == first) {
    for (size_t k = 0; k < lines.size(); ++k)
      if (VisitLine(*h, lines[k], static_cast<int>(k)) != continuous[k])
        Fail("ForEachToken gives other tokens", who, static_cast<int>(k));
  }
  for (size_t k = lines.size(); k-- > 0;) {
    h->RestoreLineState(starts[k]);
    TLineContextReader context{contexts[k].data(), contexts[k].data() + contexts[k].size()};
    h->RestoreLineContext(context, static_cast<int>(k));
    if (ScanLine(*h, lines[k], static_cast<int>(k), who) != continuous[k])
      Fail("a line scanned alone from its start state differs", who, static_cast<int>(k));
  }
  return 0;
}
