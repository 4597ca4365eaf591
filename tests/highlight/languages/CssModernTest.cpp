// The modern CSS rules look a name up in two tables, one matched byte for byte for names in
// small letters and one that ignores case for the rest: both must give the same kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "highlight/languages/SynHighlighterCss.h"
#include "tests/support/TokenCases.h"

namespace {

using C = TSynCssSyn;

TEST(CssModern, NamesInAnyCase) {
  C h;
  h.SetSyntax(TSynSyntax::Modern);
  struct TRow {
    std::string name;
    int kind;
  };
  const std::vector<TRow> rows = {
      {"color", C::Key},
      {"COLOR", C::Key},
      {"border-width", C::Key},
      {"Border-Width", C::Key},
      {"red", C::Colour},
      {"ReD", C::Colour},
      {"rebeccapurple", C::Colour},
      {"colour", C::Identifier},
      {"b\\order", C::Identifier},
      {"border-widths", C::Identifier},
      {"x1", C::Identifier},
      {"\xc3\xa9t\xc3\xa9", C::Identifier},
      // Longer than eight bytes: told apart by what comes before their last eight.
      {"background-color", C::Key},
      {"xackground-color", C::Identifier},
      {"ackground-color", C::Identifier},
      {"background-colo", C::Identifier},
      {"lightgoldenrodyellow", C::Colour},
  };
  for (const TRow& row : rows) {
    // Inside a rule, where property names stand.
    h.ResetLineState();
    ScanLine(h, "a {");
    const std::vector<TTok> tokens = ScanLine(h, row.name);
    ASSERT_EQ(tokens.size(), 1u) << row.name << ": " << Describe(tokens);
    EXPECT_EQ(tokens[0].kind, row.kind) << row.name;
    // Far enough into the line that the name's last bytes are read in one load.
    const std::vector<TTok> indented = ScanLine(h, "         " + row.name);
    ASSERT_EQ(indented.size(), 2u) << row.name << ": " << Describe(indented);
    EXPECT_EQ(indented[1].kind, row.kind) << row.name;
  }
}

}  // namespace
