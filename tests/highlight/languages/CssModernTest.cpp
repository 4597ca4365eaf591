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
  };
  for (const TRow& row : rows) {
    // Inside a rule, where property names stand.
    h.ResetLineState();
    ScanLine(h, "a {");
    const std::vector<TTok> tokens = ScanLine(h, row.name);
    ASSERT_EQ(tokens.size(), 1u) << row.name << ": " << Describe(tokens);
    EXPECT_EQ(tokens[0].kind, row.kind) << row.name;
  }
}

}  // namespace
