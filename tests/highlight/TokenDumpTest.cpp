// The tool's line cutting, JSON dump and HTML export.
#include <gtest/gtest.h>

#include "tests/support/TestHighlighters.h"
#include "tools/TokenDump.h"

namespace {

TEST(TokenDump, LinesCutAtEveryBreakStyle) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\r\r\n", {"", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const auto& [data, want] : cases) {
    EXPECT_EQ(SplitLines(data), want);
    const TTextLines lines(data);
    ASSERT_EQ(lines.size(), want.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k], want[k]);
      EXPECT_EQ(lines[k].data()[lines[k].size()], '\0');
    }
  }
}

TEST(TokenDump, JsonEscapesBytesAsLatin1) {
  TTestSyn h;
  // The scan stops at the NUL; the rest of the line follows as one plain token.
  const TTextLines lines(std::string("a\"\\\x01\xe9 \"\0\"", 9));
  EXPECT_EQ(DumpJson(&h, lines),
            "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,0,\"a\",\"Word\"],"
            "[1,3,\"\\\"\\\\\\u0001\xc3\xa9 \\\"\",\"String\"],"
            "[7,0,\"\\u0000\\\"\",null]]}\n");
  EXPECT_EQ(DumpJson(nullptr, TTextLines("x\ny")),
            "{\"line\":0,\"start\":0,\"end\":0,\"tokens\":[[0,0,\"x\",null]]}\n"
            "{\"line\":1,\"start\":0,\"end\":0,\"tokens\":[[0,0,\"y\",null]]}\n");
}

TEST(TokenDump, HtmlShowsUtf8AndOtherBytesAndEscapes) {
  TTestSyn h;
  h.StyleAt(3)->SetForeground(clRed);  // Word
  h.StyleAt(1)->SetStyle(fsBold);      // String
  // "\xc3\xa9" is one UTF-8 character; the lone \xe9 shows as its Windows-1252 character;
  // \x80 is the euro sign there.
  const std::string page = ExportHtml(&h, TTextLines("ab<&>\n\"\xc3\xa9\xe9\x80\"x"), "t<1>");
  EXPECT_NE(page.find("<title>t&lt;1&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("{color:#ff0000;}"), std::string::npos);
  EXPECT_NE(page.find("{font-weight:bold;}"), std::string::npos);
  EXPECT_NE(page.find(">ab</span>&lt;&amp;&gt;\n"), std::string::npos) << page;
  EXPECT_NE(page.find("&quot;\xc3\xa9\xc3\xa9\xe2\x82\xac&quot;</span>"), std::string::npos)
      << page;
}

}  // namespace
