// The embedded-language highlighter with small highlighters of our own: markers, stretches,
// the packed line state, configuration writes and destruction.
#include <gtest/gtest.h>

#include <functional>

#include "highlight/SynHighlighterMulti.h"
#include "tests/support/TestHighlighters.h"

namespace {

constexpr TLineState kOuterNormal = 5;  // so that "restored 0" shows

struct TPage {
  TTestSyn outer{kOuterNormal};
  TTestSyn inner;
  TSynMultiSyn multi;
  TPage() {
    multi.SetDefaultHighlighter(&outer);
    TgmScheme* s = multi.Schemes()->Add();
    s->SetSchemeName("Q");
    s->SetStartExpr("<\\?");
    s->SetEndExpr("\\?>");
    s->SetHighlighter(&inner);
  }
};

struct TLineCase {
  const char* name;
  std::vector<const char*> lines;
  std::vector<std::string> tokens;  // per line: "text:kind" joined by spaces
  std::vector<TLineState> ends;
};

TEST(Multi, MarkersAndStretches) {
  // Outer state 5 packs as 1 + 32*5 = 161; inner (0) inside the scheme as 2.
  const TLineCase cases[] = {
      {"block within a line", {"ab<?cd?>ef"}, {"ab:0 <?:0 cd:0 ?>:0 ef:0"}, {161}},
      {"start marker ends the line", {"x <?", "y?>z"}, {"x:0  :2 <?:0", "y:0 ?>:0 z:0"}, {2, 161}},
      {"touching markers",
       {"\"s<?"
        "?>t"},
       {"\"s:3 <?:0 ?>:0 t:3"},
       {1 + 32 * 1}},
      {"markers that touch keep the outer state",
       {"a<?"
        "?>b"},
       {"a:0 <?:0 ?>:0 b:0"},
       {161}},
      {"empty line inside a block", {"<?", "", "?>"}, {"<?:0", "", "?>:0"}, {2, 2, 161}},
      {"string of the block runs on",
       {"<?\"a", "b\"?>"},
       {"<?:0 \"a:3", "b\":3 ?>:0"},
       {2 + 32, 161}},
      {"empty line outside", {""}, {""}, {161}},
  };
  for (const TLineCase& c : cases) {
    TPage page;
    page.multi.ResetLineState();
    for (size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(TokensOf(page.multi, c.lines[k], static_cast<int>(k)), c.tokens[k])
          << c.name << " line " << k;
      EXPECT_EQ(page.multi.SaveLineState(), c.ends[k]) << c.name << " line " << k;
    }
  }
}

TEST(Multi, MarkerTokensCarryTheMarkerStyle) {
  TPage page;
  TgmScheme* scheme = page.multi.Schemes()->Items(0);
  EXPECT_EQ(scheme->MarkerAttri()->Name(), "Marker");
  EXPECT_EQ(scheme->MarkerAttri()->Background(), clYellow);
  EXPECT_EQ(scheme->MarkerAttri()->Foreground(), clNone);
  EXPECT_EQ(scheme->MarkerAttri()->Style(), fsBold);
  EXPECT_EQ(page.multi.StyleCount(), 1);
  EXPECT_EQ(page.multi.StyleAt(0), scheme->MarkerAttri());
  EXPECT_EQ(page.multi.StyleAt(1), nullptr);
  page.multi.ResetLineState();
  page.multi.BeginLine("a<?b", 0);
  EXPECT_EQ(page.multi.CurrentTokenStyle(), page.outer.StyleAt(3));  // Word
  page.multi.AdvanceToken();
  EXPECT_EQ(page.multi.CurrentTokenStart(), 1);
  EXPECT_EQ(page.multi.CurrentTokenStyle(), scheme->MarkerAttri());
  EXPECT_FALSE(page.multi.IsLineEnd());
  page.multi.AdvanceToken();
  EXPECT_EQ(page.multi.CurrentTokenStart(), 3);
  EXPECT_EQ(page.multi.CurrentTokenStyle(), page.inner.StyleAt(3));
  EXPECT_EQ(page.multi.LanguageName(), "General Multi-Highlighter");
}

TEST(Multi, WithoutDefaultEveryLineIsOnePlainToken) {
  TSynMultiSyn multi;
  for (const char* line : {"", "abc <? x ?>"}) {
    multi.ResetLineState();
    multi.BeginLine(line, 0);
    ASSERT_FALSE(multi.IsLineEnd());
    EXPECT_EQ(multi.CurrentTokenText(), line);
    EXPECT_EQ(multi.CurrentTokenStyle(), nullptr);
    EXPECT_EQ(multi.CurrentTokenKind(), 0);
    multi.AdvanceToken();
    EXPECT_TRUE(multi.IsLineEnd());
    EXPECT_EQ(multi.SaveLineState(), 1u);
  }
  EXPECT_EQ(multi.StyleForRole(0), nullptr);
  EXPECT_EQ(multi.WordCharacters(), CharRange(33, 255));
}

TEST(Multi, FirstSchemeFoundAnywhereWinsAndCaseIsIgnored) {
  TTestSyn outer, a, b;
  TSynMultiSyn multi;
  multi.SetDefaultHighlighter(&outer);
  for (auto [start, h] : {std::pair{"<a.1>", &a}, std::pair{"<b>", &b}}) {
    TgmScheme* s = multi.Schemes()->Add();
    s->SetCaseSensitive(false);
    s->SetStartExpr(start);
    s->SetEndExpr("</x>");
    s->SetHighlighter(h);
  }
  struct Case {
    const char* line;
    int scheme;  // scheme open at the end of the line
  };
  const Case cases[] = {
      {"<b> then <A.1>", 0}, {"<B>", 1}, {"<aX1>", 0}, {"<a1>", -1}, {"<a.1></X>", -1}};
  for (const Case& c : cases) {
    multi.ResetLineState();
    multi.BeginLine(c.line, 0);
    multi.ScanToLineEnd();
    EXPECT_EQ(static_cast<int>(multi.SaveLineState() & 31) - 2, c.scheme) << c.line;
  }
}

// In the modern syntax the start that comes first in the line wins, the list order only
// breaks ties; a scheme serving one syntax takes part in that one only.
TEST(Multi, ModernSyntaxEarliestStartWinsAndSchemesServeTheirSyntax) {
  TTestSyn outer, a, b, c, d;
  TSynMultiSyn multi;
  multi.SetDefaultHighlighter(&outer);
  EXPECT_FALSE(multi.HasModernSyntax());
  const struct {
    const char* start;
    TTestSyn* h;
    TgmSchemeSyntax serves;
  } schemes[] = {{"<a>", &a, TgmSchemeSyntax::Both},
                 {"<b>", &b, TgmSchemeSyntax::Both},
                 {"<b>", &c, TgmSchemeSyntax::Both},
                 {"<c>", &d, TgmSchemeSyntax::ClassicOnly},
                 {"<d>", &d, TgmSchemeSyntax::ModernOnly}};
  for (const auto& def : schemes) {
    TgmScheme* s = multi.Schemes()->Add();
    s->SetStartExpr(def.start);
    s->SetEndExpr("</x>");
    s->SetHighlighter(def.h);
    s->SetServes(def.serves);
  }
  EXPECT_TRUE(multi.HasModernSyntax());
  struct Case {
    const char* line;
    int classic;  // scheme open at the end of the line
    int modern;
  };
  const Case cases[] = {
      {"<b> <a>", 0, 1}, {"<a> <b>", 0, 0}, {"<b>", 1, 1},     {"x<c> <b>", 1, 1},
      {"<c>", 3, -1},    {"<d>", -1, 4},    {"<d><a>", 0, 4},  {"<b></x><a>", 0, 0},
  };
  for (const Case& k : cases) {
    for (TSynSyntax syntax : {TSynSyntax::Classic, TSynSyntax::Modern}) {
      multi.SetSyntax(syntax);
      multi.ResetLineState();
      multi.BeginLine(k.line, 0);
      multi.ScanToLineEnd();
      EXPECT_EQ(static_cast<int>(multi.SaveLineState() & 31) - 2,
                syntax == TSynSyntax::Modern ? k.modern : k.classic)
          << k.line << " " << SyntaxName(syntax);
    }
  }
}

// The schemes taking part are planned once and must follow every change made after lines
// were scanned: a new start, its case, the highlighter's Enabled, the syntax served.
TEST(Multi, StartsFollowTheConfigurationAfterScanning) {
  TPage page;
  TgmScheme* scheme = page.multi.Schemes()->Items(0);
  const auto opens = [&page](const char* line) {
    page.multi.ResetLineState();
    page.multi.BeginLine(line, 0);
    page.multi.ScanToLineEnd();
    return page.multi.CurrentScheme() == 0;
  };
  struct Step {
    std::function<void()> change;
    const char* line;
    bool opens;
  };
  const Step steps[] = {
      {[] {}, "a<?b", true},
      {[&] { scheme->SetStartExpr("<%"); }, "a<?b", false},
      {[] {}, "a<%b", true},
      {[&] { scheme->SetStartExpr("<x"); }, "a<Xb", false},
      {[&] { scheme->SetCaseSensitive(false); }, "a<Xb", true},
      {[&] { scheme->SetStartExpr("<X"); }, "a<xb", true},
      {[&] { page.inner.SetEnabled(false); }, "a<xb", false},
      {[&] { page.inner.SetEnabled(true); }, "a<xb", true},
      {[&] { scheme->SetServes(TgmSchemeSyntax::ModernOnly); }, "a<xb", false},
      {[&] { page.multi.SetSyntax(TSynSyntax::Modern); }, "a<xb", true},
      {[&] { scheme->SetEndExpr(""); }, "a<xb", false},
  };
  int n = 0;
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(opens(step.line), step.opens) << "step " << n++ << ": " << step.line;
  }
}

TEST(Multi, EndMarkerOnALineScannedAloneResetsTheDefault) {
  TPage page;
  // The line before was not scanned just before: the default highlighter starts afresh,
  // not from a restored 0.
  page.multi.RestoreLineState(2);  // inside the block
  page.multi.BeginLine("x?>\"", 7);
  page.multi.ScanToLineEnd();
  EXPECT_EQ(page.multi.SaveLineState(), 1 + 32 * TTestSyn::kInString);
  page.multi.RestoreLineState(2);
  EXPECT_EQ(TokensOf(page.multi, "?>a", 9), "?>:0 a:0");
  EXPECT_EQ(page.multi.SaveLineState(), 161u);
}

TEST(Multi, SavedDefaultStateSurvivesTheNextLine) {
  TPage page;
  page.multi.ResetLineState();
  page.multi.BeginLine("\"open <?", 0);  // the outer string is open at the start marker
  page.multi.ScanToLineEnd();
  page.multi.BeginLine("?> still", 1);
  page.multi.ScanToLineEnd();
  EXPECT_EQ(page.multi.SaveLineState(), 1 + 32 * TTestSyn::kInString);
}

// A page highlighter whose default is itself a page highlighter, as PHP pages nest inside
// HTML with script blocks.
struct TNested {
  TTestSyn html{kOuterNormal};
  TTestSyn script;
  TTestSyn php;
  TSynMultiSyn page;   // html with <s> ... </s> script blocks
  TSynMultiSyn outer;  // page with <? ... ?> blocks
  TNested() {
    page.SetDefaultHighlighter(&html);
    TgmScheme* s = page.Schemes()->Add();
    s->SetStartExpr("<s>");
    s->SetEndExpr("</s>");
    s->SetHighlighter(&script);
    outer.SetDefaultHighlighter(&page);
    TgmScheme* p = outer.Schemes()->Add();
    p->SetStartExpr("<\\?");
    p->SetEndExpr("\\?>");
    p->SetHighlighter(&php);
  }
};

TEST(MultiNesting, ScriptBlockHoldingAPhpBlockStaysOpen) {
  TNested n;
  n.outer.ResetLineState();
  EXPECT_EQ(TokensOf(n.outer, "<s><?x?>y", 0), "<s>:0 <?:0 x:0 ?>:0 y:0");
  // outer default in charge (1), page in the script scheme (2), script normal (0).
  EXPECT_EQ(n.outer.SaveLineState(), 1u + 32u * 2u);
  n.outer.BeginLine("z", 1);
  n.outer.ScanToLineEnd();
  EXPECT_EQ(n.script.beginLines, 2);  // "y", then "z"
}

TEST(MultiNesting, ScriptEndAfterPhpBlockRestoresThePageState) {
  TNested n;
  n.outer.ResetLineState();
  // The html string is open when the script starts; after </s> it must still be open.
  n.outer.BeginLine("\"t<s>q<?x?>w</s>z", 0);
  n.outer.ScanToLineEnd();
  EXPECT_EQ(n.outer.SaveLineState(), 1u + 32u * (1u + 32u * TTestSyn::kInString));
  // The same across lines: the block opens on one line and closes on the next.
  n.outer.ResetLineState();
  n.outer.BeginLine("\"t<s>q", 0);
  n.outer.ScanToLineEnd();
  n.outer.BeginLine("<?x?></s>z", 1);
  n.outer.ScanToLineEnd();
  EXPECT_EQ(n.outer.SaveLineState(), 1u + 32u * (1u + 32u * TTestSyn::kInString));
}

TEST(Multi, RestoreLineState) {
  TPage page;
  page.multi.ResetLineState();
  page.multi.RestoreLineState(0);  // changes nothing
  EXPECT_EQ(page.multi.SaveLineState(), 161u);
  page.multi.RestoreLineState(2 + 32 * TTestSyn::kInString);
  EXPECT_EQ(page.multi.SaveLineState(), 2u + 32u);
  page.multi.RestoreLineState(31);  // no such scheme: the default takes over
  EXPECT_EQ(page.multi.CurrentScheme(), -1);
  page.multi.BeginLine("ok", 0);
  page.multi.ScanToLineEnd();
}

TEST(Multi, ConfigurationWritesSignalChange) {
  TPage page;
  int changes = 0;
  struct L {
    int* n;
    void Changed(TSynCustomHighlighter*) { ++*n; }
  } listener{&changes};
  page.multi.AddChangeListener<&L::Changed>(&listener);
  TgmScheme* s = page.multi.Schemes()->Items(0);
  s->SetCaseSensitive(false);                     // 1
  s->SetStartExpr("<\\?");                        // same: nothing
  s->SetStartExpr("<\\?PHP");                     // 2
  s->SetStartExpr("<\\?php");                     // same compared form: nothing
  s->MarkerAttri()->SetStyle(0);                  // 3
  page.inner.StyleAt(0)->SetStyle(fsBold);        // 4: scheme highlighters' changes pass through
  page.outer.SetEnabled(false);                   // 5
  page.multi.SetDefaultHighlighter(&page.outer);  // same: nothing
  EXPECT_EQ(changes, 5);
  try {
    page.multi.SetDefaultHighlighter(&page.multi);
    FAIL();
  } catch (const ESynMultiError& e) {
    EXPECT_STREQ(e.what(),
                 "It is not good to set the DefaultHighlighter of a SynMultiSyn to the "
                 "SynMultiSyn itself. Please do not try this again");
  }
  EXPECT_EQ(page.multi.DefaultHighlighter(), &page.outer);
}

TEST(Multi, DestroyedHighlightersAreDropped) {
  auto outer = std::make_unique<TTestSyn>();
  auto inner = std::make_unique<TTestSyn>();
  TSynMultiSyn multi;
  multi.SetDefaultHighlighter(outer.get());
  TgmScheme* s = multi.Schemes()->Add();
  s->SetStartExpr("<");
  s->SetEndExpr(">");
  s->SetHighlighter(inner.get());
  inner.reset();
  EXPECT_EQ(s->Highlighter(), nullptr);
  outer.reset();
  EXPECT_EQ(multi.DefaultHighlighter(), nullptr);
  multi.BeginLine("a<b>", 0);
  EXPECT_EQ(multi.CurrentTokenText(), "a<b>");
}

TEST(Multi, DisabledOrIncompleteSchemesAreNeverEntered) {
  TPage page;
  page.inner.SetEnabled(false);
  page.multi.ResetLineState();
  EXPECT_EQ(TokensOf(page.multi, "a<?b", 0), "a:0 <:1 ?:1 b:0");
  page.inner.SetEnabled(true);
  page.multi.Schemes()->Items(0)->SetEndExpr("");
  EXPECT_EQ(TokensOf(page.multi, "a<?b", 0), "a:0 <:1 ?:1 b:0");
}

TEST(Multi, InvalidExpressionRaisesFromBeginLine) {
  TPage page;
  page.multi.Schemes()->Items(0)->SetStartExpr("(unclosed");
  try {
    page.multi.BeginLine("x", 0);
    FAIL();
  } catch (const ERegexError& e) {
    EXPECT_NE(std::string(e.what()).find("(unclosed"), std::string::npos) << e.what();
  }
}

TEST(Regex, LiteralStartsAndTheEngineAgree) {
  // The quick refusal by leading literal bytes must never refuse a real match.
  struct Case {
    const char* expression;
    bool caseless;
    const char* subject;
    int position;  // -1: no match
  };
  const Case cases[] = {
      {"<\\?", false, "a <? b", 2},
      {"\\?>", false, "x ?> y", 2},
      {"<%", false, "<", -1},
      {"%>", false, "a %", -1},
      {"</script>", true, "x</SCRIPT>", 1},
      {"<style", true, "<STYLE", 0},
      {"<s", true, "<x <S", 3},
      {"a*b", false, "b", 0},
      {"<?b", false, "b", 0},
      {"x|y", false, "y", 0},
      // An alternative inside a group after the literal start keeps that start required;
      // one at the top level (after a group or a class) does not.
      {"``(?:js|py)", false, "a ``py", 2},
      {"``(?:js|py)", false, "`py", -1},
      {"(a)|b", false, "b", 0},
      {"[|]x|y", false, "y", 0},
      {"\\(x|y", false, "y", 0},
      {".ab", false, "zab", 0},
      {"\\d1", false, "71", 0},
      {"a{2}", false, "aa", 0},
      {"ab", false, "a", -1},
      // Without a literal start, the byte every match needs refuses too, in either case
      // of a letter when case is ignored.
      {"^ {0,3}```+[ \\t]*$", false, "  ````", 0},
      {"^ {0,3}```+[ \\t]*$", false, "   ~~~", -1},
      {"(?:x|y)z", false, "xy", -1},
      {"(?:a|b)x", true, "bX", 0},
      {"[ab]+c", true, "abC", 0},
      {"[ab]+c", false, "abC", -1},
      {"</script\\s*>", true, "</SCRIPT\t>", 0},
      // Longer literal starts, in either case of their letters when case is ignored, and
      // near misses before a match.
      {"<script language=\"javascript\">", true, "<span><SCRIPT LANGUAGE=\"JavaScript\">", 6},
      {"<script language=\"javascript\">", true, "<script language=\"jscript\">", -1},
      {"abcd", false, "abcabcd", 3},
      {"abcd", false, "abcABCD", -1},
      {"abcd", true, "abcABCD", 3},
      {"a\\.b\\?c", false, "xa.b?c", 1},
      {"<\\?php\\b", false, "<?ph <?php", 5},
      {"abc*", false, "ab", 0},
      {"ab[c]d", false, "zabcd", 1},
      {"abcde", false, "abcd", -1},
  };
  for (const Case& c : cases) {
    TRegex re(c.expression, c.caseless);
    int pos = -1, len = 0;
    const bool found = re.Search(c.subject, pos, len);
    EXPECT_EQ(found ? pos : -1, c.position) << c.expression << " in " << c.subject;
    if (found) {
      EXPECT_TRUE(re.MayMatch(c.subject)) << c.expression << " in " << c.subject;
    }
  }
}

// The quick look for a two-byte start: a start anywhere, one cut by the subject's end, and
// decoys around it must come out as the engine sees them, and nothing past the subject's
// end may count.
TEST(Regex, TwoByteStartAtEveryColumn) {
  const TRegex caseless("<s", true);
  const TRegex exact("<\\?", false);
  for (int size = 1; size <= 40; ++size) {
    for (int at = 0; at < size; ++at) {
      std::string subject(static_cast<size_t>(size), 'x');
      subject[static_cast<size_t>(at)] = '<';
      // A lone "<" before the start and, past it, the second byte of a start but no first.
      if (at >= 2) subject[static_cast<size_t>(at - 2)] = '<';
      if (at + 2 < size) subject[static_cast<size_t>(at + 2)] = 'S';
      const bool whole = at + 1 < size;
      if (whole) subject[static_cast<size_t>(at + 1)] = 'S';
      // The subject ends before the buffer does, so a read past its end would be a match.
      const std::string buffer = subject + "s?";
      const std::string_view view(buffer.data(), subject.size());
      int pos = -1, len = 0;
      EXPECT_EQ(caseless.Search(view, pos, len) ? pos : -1, whole ? at : -1)
          << "size " << size << " at " << at;
      std::string other = subject;
      for (char& c : other) c = c == 'S' ? '?' : c;
      const std::string otherBuffer = other + "?";
      EXPECT_EQ(exact.Search(std::string_view(otherBuffer.data(), other.size()), pos, len) ? pos : -1,
                whole ? at : -1)
          << "size " << size << " at " << at;
    }
  }
}

TEST(Regex, EmptyMatchesCountAsNone) {
  TRegex any("x*");
  int pos = -1, len = -1;
  EXPECT_TRUE(any.Search("abxx", pos, len));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, 2);
  EXPECT_FALSE(any.Search("abc", pos, len));
  EXPECT_THROW(TRegex("[z"), ERegexError);
}

}  // namespace

namespace {

TEST(Multi, EmptyFirstTokenOfANestedHighlighterEndsTheLine) {
  // The inner page highlighter has no default, so an empty line is one empty token.
  TSynMultiSyn inner;
  TSynMultiSyn outer;
  outer.SetDefaultHighlighter(&inner);
  outer.RestoreLineState(0x05CECECE);
  outer.BeginLine("", 0);
  int tokens = 0;
  while (!outer.IsLineEnd() && tokens < 10) {
    ++tokens;
    outer.AdvanceToken();
  }
  EXPECT_EQ(tokens, 1);
}

}  // namespace

namespace {

TEST(Multi, BlockStartsAfresh) {
  // A string left open in the block's highlighter by an earlier scan must not leak into the
  // next block.
  TPage page;
  page.multi.ResetLineState();
  page.multi.BeginLine("<?\"open", 0);
  page.multi.ScanToLineEnd();
  page.multi.ResetLineState();
  EXPECT_EQ(TokensOf(page.multi, "<?x", 0), "<?:0 x:0");
}

}  // namespace

namespace {

TEST(MultiLineState, PackAndUnpackRoundTrip) {
  struct TRow {
    int scheme;
    TLineState inner;
    TLineState packed;
  };
  const TRow rows[] = {
      {-1, 0, 1},
      {-1, 5, 1 + 32 * 5},
      {0, 0, 2},
      {29, 0, 31},
      {-1, TMultiLineState::kWide - 1, 1 + 32 * (TMultiLineState::kWide - 1)},
      {3, TMultiLineState::kWide | 7, 5 + 32 * (TMultiLineState::kWide | 7)},
  };
  for (const TRow& r : rows) {
    EXPECT_EQ(TMultiLineState::Pack({r.scheme, r.inner}), r.packed) << r.scheme << "/" << r.inner;
    const TMultiLineState back = TMultiLineState::Unpack(r.packed);
    EXPECT_EQ(back.scheme, r.scheme);
    EXPECT_EQ(back.inner, r.inner);
  }
}

TEST(Multi, TellsThirtySchemesApartAndRefusesMore) {
  TTestSyn outer;
  TTestSyn inner;
  TSynMultiSyn multi;
  multi.SetDefaultHighlighter(&outer);
  for (int i = 0; i < TgmSchemes::kMaxSchemes; ++i) {
    TgmScheme* s = multi.Schemes()->Add();
    s->SetStartExpr("<" + std::to_string(i) + ">");
    s->SetEndExpr("</>");
    s->SetHighlighter(&inner);
  }
  EXPECT_THROW(multi.Schemes()->Add(), ESynMultiError);
  EXPECT_EQ(multi.Schemes()->Count(), TgmSchemes::kMaxSchemes);
  // The last scheme's block runs on into the next line, named by the line state alone.
  multi.ResetLineState();
  multi.BeginLine("<29>", 0);
  multi.ScanToLineEnd();
  const TLineState state = multi.SaveLineState();
  multi.ResetLineState();
  multi.RestoreLineState(state);
  EXPECT_EQ(multi.CurrentScheme(), 29);
}

// A highlighter whose states use all 32 bits: a wide mark above its one-byte state.
class TWideSyn : public TTestSyn {
 public:
  static constexpr TLineState kMark = 0xF1234500u;
  TLineState SaveLineState() const override { return kMark | TTestSyn::SaveLineState(); }
  void RestoreLineState(TLineState value) override {
    restored = value;
    TTestSyn::RestoreLineState(value & 0xFF);
  }
  TLineState restored = 0;
};

TEST(Multi, WideInnerStatesComeBackWhole) {
  TTestSyn outer{kOuterNormal};
  TWideSyn inner;
  TSynMultiSyn multi;
  multi.SetDefaultHighlighter(&outer);
  TgmScheme* s = multi.Schemes()->Add();
  s->SetStartExpr("<\\?");
  s->SetEndExpr("\\?>");
  s->SetHighlighter(&inner);
  multi.ResetLineState();
  multi.BeginLine("<?\"open", 0);
  multi.ScanToLineEnd();
  const TLineState state = multi.SaveLineState();
  // Another wide state in between (the string closed, the block still open), so that the
  // second one gets a number of its own.
  multi.BeginLine("x\"", 1);
  multi.ScanToLineEnd();
  const TLineState other = multi.SaveLineState();
  EXPECT_NE(state, other);
  multi.ResetLineState();
  multi.RestoreLineState(state);
  EXPECT_EQ(inner.restored, TWideSyn::kMark | TTestSyn::kInString);
  EXPECT_EQ(TokensOf(multi, "on\"?>x", 1), "on\":3 ?>:0 x:0");
  multi.RestoreLineState(other);
  EXPECT_EQ(inner.restored, TWideSyn::kMark);
}

// Every line scanned alone, from the start state and line context that the continuous scan
// gave it (last line first, so the instance never saw the line above), gives the continuous
// scan's tokens and end state: what the editor relies on after an edit.
std::vector<std::string> ContinuousScan(TSynCustomHighlighter& h,
                                        const std::vector<const char*>& lines,
                                        std::vector<TLineState>& starts,
                                        std::vector<TLineContext>& contexts) {
  std::vector<std::string> out;
  h.ResetLineState();
  for (size_t k = 0; k < lines.size(); ++k) {
    starts.push_back(h.SaveLineState());
    contexts.emplace_back();
    h.SaveLineContext(contexts.back(), static_cast<int>(k) - 1);
    out.push_back(TokensOf(h, lines[k], static_cast<int>(k)) + "|" +
                  std::to_string(h.SaveLineState()));
  }
  return out;
}

TEST(MultiContext, LinesScannedAloneFromStateAndContextEqualTheContinuousScan) {
  struct TRow {
    const char* name;
    std::vector<const char*> lines;
  };
  const TRow rows[] = {
      {"a block's end on the line after its start", {"\"t<?", "?>z\""}},
      {"a block over three lines", {"\"t<?", "x", "?>z\""}},
      {"blocks nested over lines", {"\"t<s>q<?x", "y", "?></s>z"}},
      {"inner block ends on the next line", {"\"t<s>q<?x", "?></s>z"}},
      {"script block over lines", {"\"t<s>q", "<?x?>w", "</s>z"}},
  };
  for (const TRow& r : rows) {
    // The page alone, and the page as a fenced block of a document, where the embedding
    // highlighter is a scheme's and not the default.
    for (const bool fenced : {false, true}) {
      TNested n;
      TTestSyn text;
      TSynMultiSyn document;
      document.SetDefaultHighlighter(&text);
      TgmScheme* fence = document.Schemes()->Add();
      fence->SetStartExpr("^```p$");
      fence->SetEndExpr("^```$");
      fence->SetHighlighter(&n.outer);
      TSynCustomHighlighter& h = fenced ? static_cast<TSynCustomHighlighter&>(document) : n.outer;
      std::vector<const char*> lines = r.lines;
      if (fenced) {
        lines.insert(lines.begin(), "```p");
        lines.push_back("```");
      }
      std::vector<TLineState> starts;
      std::vector<TLineContext> contexts;
      const std::vector<std::string> continuous = ContinuousScan(h, lines, starts, contexts);
      // Nothing the continuous scan left in the instances may help (another document may
      // have used them since).
      n.outer.ResetLineState();
      h.ResetLineState();
      for (size_t k = lines.size(); k-- > 0;) {
        h.RestoreLineState(starts[k]);
        TLineContextReader in{contexts[k].data(), contexts[k].data() + contexts[k].size()};
        h.RestoreLineContext(in, static_cast<int>(k));
        EXPECT_EQ(TokensOf(h, lines[k], static_cast<int>(k)) + "|" +
                      std::to_string(h.SaveLineState()),
                  continuous[k])
            << r.name << (fenced ? " (fenced)" : "") << ", line " << k;
      }
    }
  }
}

}  // namespace

namespace {

// A scheme's own search for its markers (plain bytes without the engine, or the bytes every
// match begins with first) must find what the compiled expression finds.
TEST(Multi, MarkerSearchAgreesWithTheExpression) {
  const char* expressions[] = {
      "<%", "%>", "</script>", "<script language=\"javascript\">", "<script language=\"javascript1.1\">",
      "</script\\s*>", "<\\?", "\\?>", "<\\?(?:php(?!\\w)|=|(?=\\s|$))", "ab*c", "a|<b", "x{2}y",
      "Script>", "<[sS]", "\\<b", "<b(?<=a<b)", "\\.x", "a\\\\b", "%>}",
  };
  const char* subjects[] = {
      "", "<", "<%", "a <% b %> c", "%%>", "</SCRIPT>", "</ScRiPt >", "x</script\t>",
      "<script language=\"JavaScript\">", "<SCRIPT LANGUAGE=\"javascript1x1\">",
      "<script language=\"javascript1.1\">", "<?php echo ?>", "<?=", "<?xml", "<? ", "ac abbc",
      "<b a<b", "xxy xy", "script> Script>", "<<%%>>", "\xe9<%\xff", "a.x .x", "%>}", "a\\b",
  };
  for (const bool caseSensitive : {true, false}) {
    for (const char* expression : expressions) {
      TSynMultiSyn multi;
      TgmScheme* scheme = multi.Schemes()->Add();
      scheme->SetCaseSensitive(caseSensitive);
      scheme->SetStartExpr(expression);
      scheme->SetEndExpr(expression);
      for (const char* subject : subjects) {
        SCOPED_TRACE(std::string(expression) + " in \"" + subject + "\"" +
                     (caseSensitive ? "" : " without case"));
        int wantPos = -1, wantLen = -1;
        const bool want = scheme->StartRegex().Search(subject, wantPos, wantLen);
        int pos = -1, len = -1;
        EXPECT_EQ(scheme->SearchStart(subject, pos, len), want);
        if (want) {
          EXPECT_EQ(std::make_pair(pos, len), std::make_pair(wantPos, wantLen));
        }
        pos = len = -1;
        EXPECT_EQ(scheme->SearchEnd(subject, pos, len), want);
        if (want) {
          EXPECT_EQ(std::make_pair(pos, len), std::make_pair(wantPos, wantLen));
        }
      }
    }
  }
}

}  // namespace
