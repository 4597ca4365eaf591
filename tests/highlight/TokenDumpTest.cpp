// The tool's line cutting, JSON dump and HTML export.
#include <gtest/gtest.h>

#include <algorithm>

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
      {"long line\r\nx\r", {"long line", "x"}},
      {"ab\r\r\n\n\rcd", {"ab", "", "", "", "cd"}},
  };
  for (const auto& [data, want] : cases) {
    EXPECT_EQ(SplitLines(data), want);
    const TTextLines lines(data);
    ASSERT_EQ(lines.size(), want.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k], want[k]);
      EXPECT_EQ(lines[k].data()[lines[k].size()], '\0');
    }
    // Read from a stream in blocks of every small size, a break may fall on any boundary
    // (a CR LF cut between two reads among them): the same lines come out.
    for (size_t block : {1u, 2u, 3u, 5u, 64u}) {
      size_t at = 0;
      TLineReader reader(
          [&](char* into, size_t size) {
            const size_t n = std::min(size, data.size() - at);
            std::copy_n(data.data() + at, n, into);
            at += n;
            return n;
          },
          block);
      std::vector<std::string> got;
      std::string_view line;
      while (reader.Next(line)) {
        EXPECT_EQ(line.data()[line.size()], '\0') << "block " << block;
        got.emplace_back(line);
      }
      EXPECT_EQ(got, want) << "block " << block;
      EXPECT_EQ(reader.LineCount(), static_cast<int>(want.size()));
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

TEST(TokenDump, JsonOfALineLongerThanMemoryShouldHoldIsTheSame) {
  // Tokens past the spill size wait in a temporary file; written out they read the same.
  TTestSyn h;
  const std::string huge(TJsonTokenSink::kSpillAt + 100, 'w');
  const TTextLines lines(huge + " \"s\"\n" + huge + "\nx\n");
  const std::string whole = DumpJson(&h, lines);
  std::string written;
  std::string out;
  {
    TJsonTokenSink sink(out, [&](std::string_view piece) { written.append(piece); });
    TLineScan scan(&h);
    for (size_t k = 0; k < lines.size(); ++k) {
      scan.Line(lines[k], sink);
      written += out;
      out.clear();
    }
  }
  EXPECT_EQ(written.size(), whole.size());
  EXPECT_TRUE(written == whole);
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
