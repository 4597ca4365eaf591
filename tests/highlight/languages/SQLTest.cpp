// The SQL highlighter: one table of scanned lines across the dialects, the keyword lists
// and their tables, the dialect change, and the configured SynSQL instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Highlighters.h"
#include "highlight/languages/SynHighlighterSQL.h"
#include "highlight/languages/SynHighlighterSQLKeywords.h"
#include "tests/support/TokenCases.h"

namespace {

using K = TSQLTokenKind;
using D = TSQLDialect;

// The texts stand apart from the tokens here, since a case also names its dialect.
struct TExpectedLine {
  // Every token of the line, blanks included: unlike the Python table, nothing is skipped here, so
  // the texts joined together give the input line back.
  std::vector<TTok> tokens;
  // The state saved after the line, which is also what the next line of the same case starts from.
  TLineState end;
};

// One run of the scanner over consecutive lines in one dialect. input[k] belongs with expected[k],
// so both vectors must have the same length.
struct TScanCase {
  const char* name;
  D dialect;
  std::vector<std::string> input;
  std::vector<TExpectedLine> expected;
  // Applies before the first line only. Some cases put in values the scanner never makes, to show
  // what it does with them.
  TLineState start = 0;
};

// The expected numbers are written out rather than taken from the highlighter, so a renumbering of
// the states shows up as a failure. 1 is an open block comment and 2 an open single-quoted string.
// An open double-quoted text has no state: '"x' ends its line at 0.
const TLineState kNormal = 0, kBlock = 1, kQuoted = 2;

// The table is a function-local static, built on the first call and then shared by reference, so
// its many strings are not constructed before the tests start.
const std::vector<TScanCase>& ScanCases() {
  static const std::vector<TScanCase> cases = {
      // Keywords and the default dialect.
      {"sybase keywords any case",
       D::sqlSybase,
       {"absolute ABSOLUTE active"},
       {{{{"absolute", K::Key},
          {" ", K::Space},
          {"ABSOLUTE", K::Key},
          {" ", K::Space},
          {"active", K::Identifier}},
         kNormal}}},
      {"standard keywords",
       D::sqlStandard,
       {"absolute active"},
       {{{{"absolute", K::Identifier}, {" ", K::Space}, {"active", K::Key}}, kNormal}}},
      {"white space runs to a non-blank",
       D::sqlStandard,
       {"\t \x01\x1fx"},
       {{{{"\t \x01\x1f", K::Space}, {"x", K::Identifier}}, kNormal}}},
      // Numbers, minus and comments.
      {"number shapes",
       D::sqlStandard,
       {"3.14 3-4 1e5 1..9 a-b"},
       {{{{"3.14", K::Number},
          {" ", K::Space},
          {"3-4", K::Number},
          {" ", K::Space},
          {"1", K::Number},
          {"e5", K::Identifier},
          {" ", K::Space},
          {"1", K::Number},
          {".", K::Symbol},
          {".", K::Symbol},
          {"9", K::Number},
          {" ", K::Space},
          {"a", K::Identifier},
          {"-", K::Symbol},
          {"b", K::Identifier}},
         kNormal}}},
      {"line comment",
       D::sqlStandard,
       {"x -- y /* 'z"},
       {{{{"x", K::Identifier}, {" ", K::Space}, {"-- y /* 'z", K::Comment}}, kNormal}}},
      {"closed block comments",
       D::sqlStandard,
       {"/**/x/* a */"},
       {{{{"/**/", K::Comment}, {"x", K::Identifier}, {"/* a */", K::Comment}}, kNormal}}},
      {"block comment over lines",
       D::sqlStandard,
       {"a /*/ b", "", "still", "*/c", "x */ y"},
       {{{{"a", K::Identifier}, {" ", K::Space}, {"/*/ b", K::Comment}}, kBlock},
        {{}, kBlock},
        {{{"still", K::Comment}}, kBlock},
        {{{"*/", K::Comment}, {"c", K::Identifier}}, kNormal},
        {{{"x", K::Identifier},
          {" ", K::Space},
          {"*", K::Symbol},
          {"/", K::Symbol},
          {" ", K::Space},
          {"y", K::Identifier}},
         kNormal}}},
      // Operators and symbols.
      {"single-character symbols",
       D::sqlStandard,
       {"a<>b(),.;?[]{}~"},
       {{{{"a", K::Identifier},
          {"<", K::Symbol},
          {">", K::Symbol},
          {"b", K::Identifier},
          {"(", K::Symbol},
          {")", K::Symbol},
          {",", K::Symbol},
          {".", K::Symbol},
          {";", K::Symbol},
          {"?", K::Symbol},
          {"[", K::Symbol},
          {"]", K::Symbol},
          {"{", K::Symbol},
          {"}", K::Symbol},
          {"~", K::Symbol}},
         kNormal}}},
      {"unrecognized bytes are one each",
       D::sqlStandard,
       {"#$\\`\x7f\xe9\xff x#1"},
       {{{{"#", K::Unrecognized},
          {"$", K::Unrecognized},
          {"\\", K::Unrecognized},
          {"`", K::Unrecognized},
          {"\x7f", K::Unrecognized},
          {"\xe9", K::Unrecognized},
          {"\xff", K::Unrecognized},
          {" ", K::Space},
          {"x#1", K::Identifier}},
         kNormal}}},
      // Strings.
      {"doubled single quote makes two strings",
       D::sqlStandard,
       {"'it''s'"},
       {{{{"'it'", K::String}, {"'s'", K::String}}, kNormal}}},
      {"single-quoted string over lines",
       D::sqlStandard,
       {"x 'abc", "", "de'f", "'g", "' h"},
       {{{{"x", K::Identifier}, {" ", K::Space}, {"'abc", K::String}}, kQuoted},
        {{}, kQuoted},
        {{{"de'", K::String}, {"f", K::Identifier}}, kNormal},
        {{{"'g", K::String}}, kQuoted},
        {{{"'", K::String}, {" ", K::Space}, {"h", K::Identifier}}, kNormal}}},
      {"backslash means nothing in standard single quotes",
       D::sqlStandard,
       {"'a\\'b' x"},
       {{{{"'a\\'", K::String}, {"b", K::Identifier}, {"' x", K::String}}, kQuoted}}},
      {"double-quoted text",
       D::sqlStandard,
       {"\"a\"\"b\" \"x"},
       {{{{"\"a\"\"b\"", K::String}, {" ", K::Space}, {"\"x", K::String}}, kNormal}}},
      {"double-quoted text: backslash escapes one character",
       D::sqlStandard,
       {"\"a\\\"b\" \"C:\\\\\" x \"end\\"},
       {{{{"\"a\\\"b\"", K::String},
          {" ", K::Space},
          {"\"C:\\\\\"", K::String},
          {" ", K::Space},
          {"x", K::Identifier},
          {" ", K::Space},
          {"\"end\\", K::String}},
         kNormal}}},
      // Variables by dialect.
      {"standard variables",
       D::sqlStandard,
       {"@@ERROR :x @a"},
       {{{{"@", K::Variable},
          {"@ERROR", K::Variable},
          {" ", K::Space},
          {":", K::Symbol},
          {"x", K::Identifier},
          {" ", K::Space},
          {"@a", K::Variable}},
         kNormal}}},
      {"SQL Server 7 @@ names",
       D::sqlMSSQL7,
       {"@@ERROR @@nothing @count@x @@"},
       {{{{"@@ERROR", K::Function},
          {" ", K::Space},
          {"@@nothing", K::Identifier},
          {" ", K::Space},
          {"@count@x", K::Variable},
          {" ", K::Space},
          {"@@", K::Identifier}},
         kNormal}}},
      {"SQL Server 2000 @@ names and types",
       D::sqlMSSQL2K,
       {"@@version sql_variant fn_trace_getinfo :p"},
       {{{{"@@version", K::Function},
          {" ", K::Space},
          {"sql_variant", K::DataType},
          {" ", K::Space},
          {"fn_trace_getinfo", K::Function},
          {" ", K::Space},
          {":", K::Symbol},
          {"p", K::Identifier}},
         kNormal}}},
      {"Ingres variables and numbered types",
       D::sqlIngres,
       {":v @w INTEGER9 _date"},
       {{{{":v", K::Variable},
          {" ", K::Space},
          {"@w", K::Variable},
          {" ", K::Space},
          {"INTEGER9", K::DataType},
          {" ", K::Space},
          {"_date", K::Function}},
         kNormal}}},
      {"Interbase lists",
       D::sqlInterbase6,
       {"COMMITED committed gen_id blob"},
       {{{{"COMMITED", K::Key},
          {" ", K::Space},
          {"committed", K::Identifier},
          {" ", K::Space},
          {"gen_id", K::Function},
          {" ", K::Space},
          {"blob", K::DataType}},
         kNormal}}},
      // Oracle.
      {"Oracle kinds",
       D::sqlOracle,
       {"NO_DATA_FOUND DBMS_OUTPUT VARCHAR2 elsif spool select abs"},
       {{{{"NO_DATA_FOUND", K::Exception},
          {" ", K::Space},
          {"DBMS_OUTPUT", K::DefaultPackage},
          {" ", K::Space},
          {"VARCHAR2", K::DataType},
          {" ", K::Space},
          {"elsif", K::PLSQL},
          {" ", K::Space},
          {"spool", K::SQLPlus},
          {" ", K::Space},
          {"select", K::Key},
          {" ", K::Space},
          {"abs", K::Function}},
         kNormal}}},
      {"Oracle remark words comment out the line",
       D::sqlOracle,
       {"rem anything 'here", "x REMARK /* y", "remarks"},
       {{{{"rem anything 'here", K::Comment}}, kNormal},
        {{{"x", K::Identifier}, {" ", K::Space}, {"REMARK /* y", K::Comment}}, kNormal},
        {{{"remarks", K::Identifier}}, kNormal}}},
      {"Oracle variables and words",
       D::sqlOracle,
       {":new @ sys$x#1"},
       {{{{":new", K::Variable},
          {" ", K::Space},
          {"@", K::Symbol},
          {" ", K::Space},
          {"sys$x#1", K::Identifier}},
         kNormal}}},
      // MySQL.
      {"MySQL hash comments only in the first column",
       D::sqlMySQL,
       {"# note 'x", "x # note"},
       {{{{"# note 'x", K::Comment}}, kNormal},
        {{{"x", K::Identifier},
          {" ", K::Space},
          {"#", K::Unrecognized},
          {" ", K::Space},
          {"note", K::Identifier}},
         kNormal}}},
      {"MySQL hash comment from a garbage state leaves Normal",
       D::sqlMySQL,
       {"# x"},
       {{{{"# x", K::Comment}}, kNormal}},
       7},
      {"MySQL hash line ends a block comment",
       D::sqlMySQL,
       {"/* a", "# b */ c", "d"},
       {{{{"/* a", K::Comment}}, kBlock},
        {{{"# b */ c", K::Comment}}, kNormal},
        {{{"d", K::Identifier}}, kNormal}}},
      {"MySQL backslash escapes in single quotes",
       D::sqlMySQL,
       {"'it\\'s' 'C:\\\\' x 'a\\\\\\'b'"},
       {{{{"'it\\'s'", K::String},
          {" ", K::Space},
          {"'C:\\\\'", K::String},
          {" ", K::Space},
          {"x", K::Identifier},
          {" ", K::Space},
          {"'a\\\\\\'b'", K::String}},
         kNormal}}},
      {"MySQL string continued after a trailing backslash",
       D::sqlMySQL,
       {"'abc\\", "\\'x'", "' y"},
       {{{{"'abc\\", K::String}}, kQuoted},
        {{{"\\'x'", K::String}}, kNormal},
        {{{"' y", K::String}}, kQuoted}}},
      {"MySQL @ and : are symbols",
       D::sqlMySQL,
       {"@x :y"},
       {{{{"@", K::Symbol},
          {"x", K::Identifier},
          {" ", K::Space},
          {":", K::Symbol},
          {"y", K::Identifier}},
         kNormal}}},
      // States that were never produced.
      {"unknown state scans as Normal and is kept",
       D::sqlStandard,
       {"x", "y"},
       {{{{"x", K::Identifier}}, 0x37}, {{{"y", K::Identifier}}, 0x37}},
       0xABCDEF37},
      {"high bits are dropped",
       D::sqlStandard,
       {"a */ b"},
       {{{{"a */", K::Comment}, {" ", K::Space}, {"b", K::Identifier}}, kNormal}},
       0xFFFFFF01},
      {"opening a comment from an unknown state",
       D::sqlStandard,
       {"/* x */ y '"},
       {{{{"/* x */", K::Comment},
          {" ", K::Space},
          {"y", K::Identifier},
          {" ", K::Space},
          {"'", K::String}},
         kQuoted}},
       200},
  };
  return cases;
}

TEST(SQLScan, Table) {
  // One highlighter serves all the cases, so each must set both dialect and state itself or it
  // would inherit them from the case before.
  TSynSQLSyn sql;
  for (const TScanCase& c : ScanCases()) {
    SCOPED_TRACE(c.name);
    sql.SetSQLDialect(c.dialect);
    // Done once per case, not per line: the later lines have to pick up the state the previous
    // line left, which is what the multi-line comment and string cases test.
    sql.RestoreLineState(c.start);
    // The loop below indexes expected by the positions of input, so a shorter list would be read
    // past its end. The assertion leaves the test before that can happen.
    ASSERT_EQ(c.input.size(), c.expected.size());
    for (size_t k = 0; k < c.input.size(); ++k) {
      const std::vector<TTok> got = ScanLine(sql, c.input[k], static_cast<int>(k));
      // ScanLine leaves the highlighter standing on the end-of-line token, which begins just
      // behind the last byte. For an empty line that is position 0, with no token before it.
      EXPECT_EQ(sql.CurrentTokenKind(), static_cast<int>(K::EndOfLine));
      EXPECT_EQ(sql.CurrentTokenStart(), static_cast<int>(c.input[k].size()));
      EXPECT_EQ(got, c.expected[k].tokens) << "line " << k;
      // The state is checked even for lines without tokens: an empty line inside a comment must
      // still end at 1, or the comment would stop there.
      EXPECT_EQ(sql.SaveLineState(), c.expected[k].end) << "line " << k;
    }
  }
}

// Puts all the operators on one line and expects each back whole. The minus sign is not among
// them, since it can also begin a comment or belong to a number.
TEST(SQLScan, OperatorsTakeTheirLongestForm) {
  const std::vector<std::string> operators = {
      "<<=", "<<", "<=", "<", ">",  "==", "=>", "=", ">=", ">>", "||", "|=", "|",  "&&", "&=",
      "&",   "++", "+=", "+", "!=", "!",  "%=", "%", "*=", "*",  "^=", "^",  "/=", "/"};
  std::string line;
  // The blank after each operator keeps neighbours apart. Without it "<" and the following ">" or
  // "=" and the following ">=" would touch, and the longest match could take bytes from the next
  // entry.
  for (const std::string& op : operators) line += op + " ";
  TSynSQLSyn sql;
  sql.ResetLineState();
  // BeginLine already stands on the first token, so the loop reads before it advances.
  sql.BeginLine(line.c_str(), 0);
  for (const std::string& op : operators) {
    EXPECT_EQ(sql.CurrentTokenText(), op);
    EXPECT_EQ(sql.CurrentTokenKind(), static_cast<int>(K::Symbol)) << op;
    // The tokens alternate strictly between operator and blank. Were "<<=" split into "<<" and
    // "=", the text check would fail and this step would land on a symbol instead of the blank.
    sql.AdvanceToken();
    EXPECT_EQ(sql.CurrentTokenKind(), static_cast<int>(K::Space)) << op;
    sql.AdvanceToken();
  }
  // 29 operators and 29 blanks make 58 tokens. Anything left over here means that one of them was
  // split.
  EXPECT_TRUE(sql.IsLineEnd());
}

// Any bytes from any state: tokens follow each other without gaps, each but the last takes
// at least one byte, the scan stops at the NUL, and the state is a defined one. The lines
// are exact-sized heap buffers, so the sanitizers see any read past the NUL.
TEST(SQLScan, AnyBytesFromAnyStateScanSafely) {
  const D dialects[] = {D::sqlStandard, D::sqlMSSQL7, D::sqlMySQL, D::sqlOracle, D::sqlIngres};
  // Bytes that open, close or escape something, together with line breaks and high bytes, so that
  // short random lines often hit the scanner's branches.
  const std::string alphabet = "'\"\\/*-#@:$.0a_Z \r\n\x80\xff";
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  TSynSQLSyn sql;
  for (D dialect : dialects) {
    sql.SetSQLDialect(dialect);
    for (int n = 0; n < 2000; ++n) {
      const size_t length = next() % 24;
      auto line = std::make_unique<char[]>(length + 1);
      // A draw divisible by 4 picks any byte from 1 to 255, any other draw a byte of the alphabet.
      // Zero is never produced, so the only NUL is the one at the end. A length of 0 skips the
      // loop and tests the empty line.
      for (size_t i = 0; i < length; ++i)
        line[i] = next() % 4 == 0 ? static_cast<char>(1 + next() % 255)
                                  : alphabet[next() % alphabet.size()];
      line[length] = 0;
      // All 32 bits are random, so most starting states are ones the scanner never saved.
      const TLineState start = next();
      sql.RestoreLineState(start);
      sql.BeginLine(line.get(), 0);
      int pos = 0;
      while (!sql.IsLineEnd()) {
        // pos is the sum of the lengths so far. If a token starts elsewhere, the scanner skipped
        // bytes or took some twice.
        ASSERT_EQ(sql.CurrentTokenStart(), pos);
        // This has to be an assertion that leaves the test: with a token of length 0 the scan
        // would not move on and the loop might never end.
        ASSERT_GE(sql.CurrentTokenLength(), 1);
        pos += sql.CurrentTokenLength();
        sql.AdvanceToken();
      }
      // The tokens must cover the line up to the NUL, neither stopping early nor passing it.
      EXPECT_EQ(pos, static_cast<int>(std::strlen(line.get())));
      const TLineState end = sql.SaveLineState();
      // A scan ends in one of the three defined states or keeps the low byte it began with. A
      // start of 0x12345637 may therefore end as 0x37, but not as 0x38.
      EXPECT_TRUE(end <= 2 || end == (start & 0xFF)) << end;
    }
  }
}

// ---- keyword lists ----

struct TListCase {
  const char* name;
  // Points at the keyword constant itself, so the tests read the same text the highlighter's lists
  // are made of.
  const std::string_view* text;
  D dialect;  // whose word characters split it
  // The kind that lookup must return for each word of the list.
  K kind;
  // A fixed count, so a word lost or added by accident is noticed. A deliberate change to a list
  // needs a new count here and a new total in the test below.
  int words;
};

// A dialect may own several rows, and the tests add them up: Oracle's eight lists come to 886
// words, while the standard dialect has the one list of 126.
const TListCase kLists[] = {
    {"standard reserved", &SQLKeywords::kStandardReservedWords, D::sqlStandard, K::Key, 126},
    {"Interbase types", &SQLKeywords::kInterbaseTypes, D::sqlInterbase6, K::DataType, 13},
    {"Interbase functions", &SQLKeywords::kInterbaseFunctions, D::sqlInterbase6, K::Function, 8},
    {"Interbase reserved", &SQLKeywords::kInterbaseReservedWords, D::sqlInterbase6, K::Key, 251},
    {"SQL Server 7 reserved", &SQLKeywords::kMSSQL7ReservedWords, D::sqlMSSQL7, K::Key, 197},
    {"SQL Server 7 types", &SQLKeywords::kMSSQL7Types, D::sqlMSSQL7, K::DataType, 24},
    {"SQL Server 7 functions", &SQLKeywords::kMSSQL7Functions, D::sqlMSSQL7, K::Function, 139},
    {"MySQL reserved", &SQLKeywords::kMySQLReservedWords, D::sqlMySQL, K::Key, 161},
    {"MySQL types", &SQLKeywords::kMySQLTypes, D::sqlMySQL, K::DataType, 27},
    {"MySQL functions", &SQLKeywords::kMySQLFunctions, D::sqlMySQL, K::Function, 143},
    {"Oracle reserved", &SQLKeywords::kOracleReservedWords, D::sqlOracle, K::Key, 378},
    {"Oracle types", &SQLKeywords::kOracleTypes, D::sqlOracle, K::DataType, 31},
    {"Oracle exceptions", &SQLKeywords::kOracleExceptions, D::sqlOracle, K::Exception, 20},
    {"Oracle functions", &SQLKeywords::kOracleFunctions, D::sqlOracle, K::Function, 151},
    {"remark words", &SQLKeywords::kOracleRemarkWords, D::sqlOracle, K::Comment, 4},
    {"Oracle packages", &SQLKeywords::kOraclePackages, D::sqlOracle, K::DefaultPackage, 116},
    {"PL/SQL words", &SQLKeywords::kPLSQLWords, D::sqlOracle, K::PLSQL, 124},
    {"SQL*Plus commands", &SQLKeywords::kSQLPlusCommands, D::sqlOracle, K::SQLPlus, 62},
    {"Sybase reserved", &SQLKeywords::kSybaseReservedWords, D::sqlSybase, K::Key, 373},
    {"Ingres types", &SQLKeywords::kIngresTypes, D::sqlIngres, K::DataType, 23},
    {"Ingres reserved", &SQLKeywords::kIngresReservedWords, D::sqlIngres, K::Key, 315},
    {"Ingres functions", &SQLKeywords::kIngresFunctions, D::sqlIngres, K::Function, 102},
    {"SQL Server 2000 reserved", &SQLKeywords::kMSSQL2000ReservedWords, D::sqlMSSQL2K, K::Key, 171},
    {"SQL Server 2000 types", &SQLKeywords::kMSSQL2000Types, D::sqlMSSQL2K, K::DataType, 29},
    {"SQL Server 2000 functions", &SQLKeywords::kMSSQL2000Functions, D::sqlMSSQL2K, K::Function,
     168},
    {"PostgreSQL reserved", &SQLKeywords::kPostgreSQLReservedWords, D::sqlPostgreSQL, K::Key, 167},
    {"PostgreSQL types", &SQLKeywords::kPostgreSQLTypes, D::sqlPostgreSQL, K::DataType, 51},
    {"PostgreSQL functions", &SQLKeywords::kPostgreSQLFunctions, D::sqlPostgreSQL, K::Function,
     46},
    {"SQLite reserved", &SQLKeywords::kSQLiteReservedWords, D::sqlSQLite, K::Key, 147},
    {"SQLite types", &SQLKeywords::kSQLiteTypes, D::sqlSQLite, K::DataType, 7},
    {"SQLite functions", &SQLKeywords::kSQLiteFunctions, D::sqlSQLite, K::Function, 46},
};

TEST(SQLKeywordLists, EachSplitsIntoItsWordCountAndOnlyAtCommas) {
  TSynSQLSyn sql;
  int total = 0;
  for (const TListCase& list : kLists) {
    // The set of word characters depends on the dialect and decides where a word ends. SQL Server
    // names such as @@error stay whole only while '@' belongs to the set.
    sql.SetSQLDialect(list.dialect);
    int words = 0;
    // Only the number of calls matters here, so the callback ignores both the word and the kind.
    ForEachKeyword(0, *list.text, sql.WordCharacters(), [&](std::string_view, int) { ++words; });
    EXPECT_EQ(words, list.words) << list.name;
    // Splitting at commas alone gives the same words: nothing else separates them.
    const auto commas = std::count(list.text->begin(), list.text->end(), ',');
    // n words need n - 1 commas: the 7 SQLite types have 6. A blank or a stray character inside an
    // entry would make ForEachKeyword count more words than this does.
    EXPECT_EQ(commas + 1, list.words) << list.name;
    total += words;
  }
  // The sum of the 31 counts above. It also notices a row dropped from kLists, which the checks
  // per list cannot.
  EXPECT_EQ(total, 3620);
}

// Every word of a dialect's lists is in the table, in the chain of its hash, and looks up to
// its own list's kind; nothing else is in the table.
TEST(SQLKeywordLists, EveryDialectFillsWithoutDuplicatesAndFindsEachWord) {
  const D dialects[] = {D::sqlStandard, D::sqlInterbase6, D::sqlMSSQL7,    D::sqlMySQL,
                        D::sqlOracle,   D::sqlSybase,     D::sqlIngres,    D::sqlMSSQL2K,
                        D::sqlPostgreSQL, D::sqlSQLite};
  TSynSQLSyn sql;
  for (D dialect : dialects) {
    SCOPED_TRACE(static_cast<int>(dialect));
    // Setting the dialect that is already set does nothing, so another one is chosen first to make
    // the next call really fill the table. The standard dialect itself goes by way of Sybase.
    sql.SetSQLDialect(D::sqlStandard == dialect ? D::sqlSybase : D::sqlStandard);
    ASSERT_NO_THROW(sql.SetSQLDialect(dialect));
    const bool server = dialect == D::sqlMSSQL7 || dialect == D::sqlMSSQL2K;
    // Hashes agree only if they are made with the character tables the keyword table was filled
    // with. The two SQL Server dialects share one set, and the others use the standard one.
    const TSynSQLCharTables& tables = server ? ServerSQLTables() : StandardSQLTables();
    int expected = 0;
    for (const TListCase& list : kLists) {
      // One dialect's lists all go into one table, so their counts are summed before the entries
      // are compared.
      if (list.dialect != dialect) continue;
      expected += list.words;
      ForEachKeyword(0, *list.text, sql.WordCharacters(), [&](std::string_view word, int) {
        // The view points into the middle of the list and has no NUL after the word, while
        // HashSQLWord reads a C string. Without the copy it would see the comma and whatever
        // follows.
        const std::string w(word);
        const TSynHashedWord hashed = HashSQLWord(w.c_str(), tables);
        // The hash runs to the first byte that is not part of a word. A shorter length would mean
        // that the keyword holds such a byte and that a scan could not match it whole.
        EXPECT_EQ(hashed.length, static_cast<int>(w.size())) << w;
        // -1 is what comes back when nothing is found. It is no token kind, so a missing word
        // cannot pass as a found one.
        EXPECT_EQ(LookupSQLWord(sql.Keywords(), w.c_str(), hashed.length, hashed.hash, -1),
                  static_cast<int>(list.kind))
            << w;
      });
    }
    int entries = 0;
    const TSynHashEntryList& table = sql.Keywords();
    EXPECT_LE(table.Count(), 256);
    // Walks every chain by its slot instead of looking words up, so entries that no lookup would
    // reach are counted as well.
    for (int slot = 0; slot < table.Count(); ++slot)
      for (const TSynHashEntry* e = table.EntryAt(slot); e; e = e->Next()) {
        ++entries;
        // Lookup searches only the chain of the word's hash, so an entry in any other slot would
        // be there but never found.
        EXPECT_EQ(HashSQLKeyword(e->Keyword(), tables), slot) << e->Keyword();
      }
    // The listed words were all found above, so the equal count shows that nothing was stored
    // beyond them.
    EXPECT_EQ(entries, expected);
  }
}

// ---- the dialect change and the rest of the contract ----

void CountSignal(void* counter, TSynCustomHighlighter*) {
  // The untyped pointer is the one given to AddChangeListener together with this function, so it
  // must be the address of an int that lives as long as signals can arrive.
  ++*static_cast<int*>(counter);
}

// Watches the listener count and the table at once: a call that changes nothing must leave both
// alone, and a real change must signal exactly once.
TEST(SQLDialect, OnlyARealChangeRebuildsAndSignals) {
  TSynSQLSyn sql;
  EXPECT_EQ(sql.SQLDialect(), D::sqlSybase);
  int signals = 0;
  sql.AddChangeListener(&CountSignal, &signals);
  // The address of the first chain's entry stands for the whole table. It has to be the same after
  // the call that sets the dialect already in force.
  const TSynHashEntry* before = sql.Keywords().EntryAt(0);
  sql.SetSQLDialect(D::sqlSybase);
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(sql.Keywords().EntryAt(0), before);
  sql.SetSQLDialect(D::sqlOracle);
  EXPECT_EQ(signals, 1);
  // The new keywords must be in place by the time SetSQLDialect returns, without a line being
  // scanned first.
  EXPECT_TRUE(sql.KeywordTest("VARCHAR2"));

  // The copy starts out as Sybase, so Assign has to carry the dialect over and bring the keyword
  // table with it. Copying the dialect value alone would satisfy the first check but not the
  // second.
  TSynSQLSyn copy;
  copy.Assign(sql);
  EXPECT_EQ(copy.SQLDialect(), D::sqlOracle);
  EXPECT_TRUE(copy.KeywordTest("dbms_output"));
}

// Being in a list is not enough. Under Oracle "rem" and "spool" are listed but have the kinds
// Comment and SQLPlus, and the answer is false, while the PL/SQL word "elsif" counts. Only the
// word at the start of the text is looked at, so "SELECT * from" is true and an empty text is
// false.
TEST(SQLDialect, KeywordTestAnswersForHighlightedKeywordKinds) {
  const struct {
    D dialect;
    const char* text;
    bool keyword;
  } cases[] = {
      {D::sqlSybase, "select", true},     {D::sqlSybase, "SELECT * from", true},
      {D::sqlSybase, "nothing", false},   {D::sqlSybase, "", false},
      {D::sqlOracle, "rem", false},       {D::sqlOracle, "spool", false},
      {D::sqlOracle, "elsif", true},      {D::sqlOracle, "others", true},
      {D::sqlOracle, "dbms_sql", true},   {D::sqlMSSQL7, "@@error", true},
      {D::sqlStandard, "@@error", false}, {D::sqlInterbase6, "gen_id", true},
  };
  TSynSQLSyn sql;
  for (const auto& c : cases) {
    sql.SetSQLDialect(c.dialect);
    EXPECT_EQ(sql.KeywordTest(c.text), c.keyword) << c.text;
  }
}

// This set is narrower than what the scanner accepts: under the standard dialect "x#1" scans as
// one identifier, although '#' is not in the set.
TEST(SQLDialect, WordCharactersFollowTheDialect) {
  const struct {
    D dialect;
    // The first flag stands for '@', the second for '#' and '$' together, since those two come and
    // go as a pair.
    bool at, hashDollar;
  } cases[] = {
      {D::sqlStandard, false, false}, {D::sqlMSSQL7, true, false}, {D::sqlMSSQL2K, true, false},
      {D::sqlOracle, false, true},    {D::sqlMySQL, false, false}, {D::sqlSybase, false, false},
  };
  TSynSQLSyn sql;
  for (const auto& c : cases) {
    sql.SetSQLDialect(c.dialect);
    const TSynCharSet set = sql.WordCharacters();
    SCOPED_TRACE(static_cast<int>(c.dialect));
    EXPECT_EQ(set.test('@'), c.at);
    EXPECT_EQ(set.test('#'), c.hashDollar);
    EXPECT_EQ(set.test('$'), c.hashDollar);
    // 62 letters and digits, the underscore, and the Latin-1 letters 192 to 214 (23), 216 to 246
    // (31) and 248 to 255 (8) make 125. SQL Server adds '@' for 126, Oracle '#' and '$' for 127.
    EXPECT_EQ(set.count(), 62u + 1 + 23 + 31 + 8 + (c.at ? 1 : 0) + (c.hashDollar ? 2 : 0));
    // The edges of the ranges, where an off-by-one would show.
    for (unsigned ch : {48u, 90u, 95u, 97u, 192u, 214u, 216u, 246u, 248u, 255u})
      EXPECT_TRUE(set.test(ch)) << ch;
    // The minus, the blank and the dot, then the neighbours of the Latin-1 ranges: 191 lies just
    // below them, while 215 and 247 are the multiplication and division signs between the letters.
    for (unsigned ch : {45u, 32u, 46u, 191u, 215u, 247u}) EXPECT_FALSE(set.test(ch)) << ch;
  }
}

// Checks the class as constructed, before the program applies its own settings. The instance test
// further down expects another filter text and colours.
TEST(SQLStyles, NamesFontStylesRolesAndKindStyles) {
  TSynSQLSyn sql;
  EXPECT_EQ(sql.LanguageName(), "SQL");
  EXPECT_EQ(sql.DefaultFilter(), "SQL Files (*.sql)|*.sql");
  const struct {
    TSynHighlighterAttributes* style;
    const char* name;
    TFontStyles font;
    K kind;
  } styles[] = {
      {sql.CommentAttri(), "Comment", fsItalic, K::Comment},
      {sql.DataTypeAttri(), "Data type", fsBold, K::DataType},
      {sql.DefaultPackageAttri(), "Default packages", fsBold, K::DefaultPackage},
      {sql.ExceptionAttri(), "Exception", fsItalic, K::Exception},
      {sql.FunctionAttri(), "Function", fsBold, K::Function},
      {sql.IdentifierAttri(), "Identifier", 0, K::Identifier},
      {sql.KeyAttri(), "Reserved word", fsBold, K::Key},
      {sql.NumberAttri(), "Number", 0, K::Number},
      {sql.PLSQLAttri(), "Reserved word (PL/SQL)", fsBold, K::PLSQL},
      {sql.SpaceAttri(), "Space", 0, K::Space},
      {sql.SQLPlusAttri(), "SQL*Plus command", fsBold, K::SQLPlus},
      {sql.StringAttri(), "String", 0, K::String},
      {sql.SymbolAttri(), "Symbol", 0, K::Symbol},
      {sql.VariableAttri(), "Variable", 0, K::Variable},
  };
  // One style for each row above, so a new style needs a row as well as a new count.
  EXPECT_EQ(sql.StyleCount(), 14);
  for (const auto& s : styles) ExpectClassStyles({{s.style, s.name, s.font}});
  // The order is fixed: comment, identifier, keyword, string, space, symbol.
  ExpectRoles(sql, {sql.CommentAttri(), sql.IdentifierAttri(), sql.KeyAttri(), sql.StringAttri(),
                    sql.SpaceAttri(), sql.SymbolAttri()});

  // Unrecognized bytes draw as identifiers; the end of the line has no style.
  sql.BeginLine("\x80", 0);
  EXPECT_EQ(sql.CurrentTokenStyle(), sql.IdentifierAttri());
  // The line holds a single byte, so one step reaches its end. Code that draws tokens has to
  // expect a null style there.
  sql.AdvanceToken();
  EXPECT_EQ(sql.CurrentTokenStyle(), nullptr);
}

// Covers what the program lays over the class: the registered name, the filter, the file
// extension, the colours and the choice of dialect by name.
TEST(SynSQLInstance, ConfiguredByTheProgram) {
  THighlighters all;
  TSynSQLSyn* sql = all.SQL();
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(all.Find("SynSQL"), sql);
  EXPECT_EQ(sql->SQLDialect(), D::sqlSybase);
  EXPECT_EQ(sql->DefaultFilter(), "SQL (*.sql)|*.sql");
  // The extension is matched without regard to case, so the capitals in the path still find the
  // highlighter.
  EXPECT_EQ(all.ForPath("x/y.SQL", nullptr), sql);
  ExpectConfiguredStyles({
      {sql->CommentAttri(), RGB(128, 0, 128), 0},
      {sql->DataTypeAttri(), RGB(0, 128, 128), 0},
      {sql->DefaultPackageAttri(), RGB(128, 128, 128), 0},
      {sql->ExceptionAttri(), RGB(255, 0, 0), 0},
      {sql->FunctionAttri(), RGB(0, 0, 255), 0},
      {sql->IdentifierAttri(), RGB(0, 128, 0), 0},
      {sql->KeyAttri(), RGB(0, 0, 128), 0},
      {sql->NumberAttri(), clNone, 0},
      {sql->PLSQLAttri(), RGB(128, 128, 0), 0},
      {sql->SpaceAttri(), clNone, 0},
      {sql->SQLPlusAttri(), RGB(128, 128, 0), 0},
      {sql->StringAttri(), clNone, 0},
      {sql->SymbolAttri(), RGB(128, 0, 128), 0},
      {sql->VariableAttri(), RGB(128, 0, 0), 0},
  });

  // The dialect is chosen by the spelling of its enumerator and applied to the instance already
  // held in sql, so the pointer taken above sees each change.
  all.SetSQLDialect("sqlMSSQL2K");
  EXPECT_EQ(sql->SQLDialect(), D::sqlMSSQL2K);
  all.SetSQLDialect("sqlPostgreSQL");
  EXPECT_EQ(sql->SQLDialect(), D::sqlPostgreSQL);
  all.SetSQLDialect("sqlSQLite");
  EXPECT_EQ(sql->SQLDialect(), D::sqlSQLite);
  all.SetSQLDialect("sqlStandard");
  EXPECT_EQ(sql->SQLDialect(), D::sqlStandard);
  // The name must match exactly: a longer name, other capitals, an empty text and a name without
  // its prefix all throw.
  for (const char* bad : {"sqlOracle8", "SQLORACLE", "", "Oracle"})
    EXPECT_THROW(all.SetSQLDialect(bad), std::invalid_argument) << bad;
  // A rejected name must leave the dialect as it was, here the last one set successfully.
  EXPECT_EQ(sql->SQLDialect(), D::sqlStandard);
}

// A CR or LF left inside a line that a dollar-quoted body runs through is a blank token of
// its own: the body goes on after it and the scan ends (it once stopped there for good).
TEST(SQLTest, DollarBodyOverALineBreakInTheText) {
  TSynSQLSyn sql;
  sql.SetSQLDialect(D::sqlPostgreSQL);
  sql.ResetLineState();
  // "$f$" opens a body that only the same tag closes. The line ends without it, so the state saved
  // next is that of an open body.
  ScanLine(sql, "$f$ a");
  const TLineState open = sql.SaveLineState();
  for (const char* text : {"b\rc", "b\nc", "b\r\nc"}) {
    // Each text starts again from the open body, so the result for one kind of line break does not
    // depend on the one before.
    sql.RestoreLineState(open);
    const std::vector<TTok> tokens = ScanLine(sql, text);
    // Stops before the indexing below if the count is wrong. Three tokens are expected for "\r\n"
    // too, so the pair makes one blank token, not two.
    ASSERT_EQ(tokens.size(), 3u) << Describe(tokens);
    EXPECT_EQ(tokens[0], (TTok{"b", static_cast<int>(K::String)}));
    // Only the kind is compared, because the text of the break differs from case to case.
    EXPECT_EQ(tokens[1].kind, static_cast<int>(K::Space));
    EXPECT_EQ(tokens[2], (TTok{"c", static_cast<int>(K::String)}));
    // The closing tag does not occur in the text, so the body must still be open with the same
    // state, tag included.
    EXPECT_EQ(sql.SaveLineState(), open);
  }
}

}  // namespace

// The scanner looks words up in a flat copy of the keyword chains; a scanned word must get
// the kind the chains give it: each keyword as listed, in either case, with its digits and
// other value-less bytes swapped (they compare equal), one byte longer or shorter, in every
// dialect.
TEST(SQLKeywordLists, ScannedWordsTakeTheKindTheChainsGive) {
  const D dialects[] = {D::sqlStandard, D::sqlInterbase6, D::sqlMSSQL7,    D::sqlMySQL,
                        D::sqlOracle,   D::sqlSybase,     D::sqlIngres,    D::sqlMSSQL2K,
                        D::sqlPostgreSQL, D::sqlSQLite};
  TSynSQLSyn sql;
  for (D dialect : dialects) {
    SCOPED_TRACE(static_cast<int>(dialect));
    sql.SetSQLDialect(dialect);
    const bool server = dialect == D::sqlMSSQL7 || dialect == D::sqlMSSQL2K;
    const TSynSQLCharTables& tables = server ? ServerSQLTables() : StandardSQLTables();
    // Starts with words that are unlikely to be listed, so that the miss is tested too; "selectx"
    // begins like a keyword but runs on.
    std::vector<std::string> words = {"x", "_", "selectx", "a1b2c3d4e5f6g7h8", "@@x"};
    const TSynHashEntryList& table = sql.Keywords();
    for (int slot = 0; slot < table.Count(); ++slot)
      for (const TSynHashEntry* e = table.EntryAt(slot); e; e = e->Next()) {
        std::string w = e->Keyword();
        words.push_back(w);
        std::string upper = w, lower = w, swapped = w;
        // The cast to unsigned char matters, since toupper is undefined for the negative values a
        // plain char can hold.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Starts at the second byte, because the first one decides whether the text begins a word
        // at all. Bytes without a value become '7', and a '7' becomes '#': "varchar2" turns into
        // "varchar7", which must still get the keyword's kind. '@' is left alone so that names
        // beginning with "@@" keep both signs.
        for (size_t i = 1; i < swapped.size(); ++i)
          if (tables.value[static_cast<unsigned char>(swapped[i])] == 0 && swapped[i] != '@')
            swapped[i] = swapped[i] == '7' ? '#' : '7';
        // The longer and shorter forms catch a comparison that ignores the length. For a
        // one-letter keyword the shorter form is empty, and the loop below skips it.
        words.insert(words.end(), {upper, lower, swapped, w + "_", w + "Q", w.substr(0, w.size() - 1)});
        // Puts an '@' inside a longer word, as "sql_variant" becoming "s@l_variant", for the
        // dialects where that byte belongs to words.
        if (server && w.size() > 8) words.push_back(w.substr(0, 1) + "@" + w.substr(2));
      }
    for (const std::string& w : words) {
      const auto first = static_cast<unsigned char>(w.empty() ? 0 : w[0]);
      // Keeps only texts that the scanner takes up as words. "@@x" is therefore tried just for the
      // two SQL Server dialects, and the empty string drops out because its first byte is read as
      // 0.
      const bool wordStart = std::isalpha(first) || first == '_' || (server && w.rfind("@@", 0) == 0);
      // An E directly before a quote is the prefix of a PostgreSQL escape string, so such a text
      // would not be scanned as a word.
      if (!wordStart || ((first == 'E' || first == 'e') && w.size() > 1 && w[1] == '\'')) continue;
      const TSynHashedWord hashed = HashSQLWord(w.c_str(), tables);
      // The chains supply the expected kind. Identifier is the answer for a miss, since that is
      // how the scanner must mark a word it does not know.
      const int expected =
          LookupSQLWord(table, w.c_str(), hashed.length, hashed.hash, static_cast<int>(K::Identifier));
      // The same highlighter scans every word, so the state is cleared first to keep one result
      // from affecting the next.
      sql.ResetLineState();
      sql.BeginLine(w.c_str(), 0);
      EXPECT_EQ(sql.CurrentTokenKind(), expected) << w;
      // Comment comes from Oracle's remark words, which turn the rest of the line into a comment,
      // so that token takes the whole text. For other kinds the token must end exactly where the
      // hash did.
      EXPECT_EQ(sql.CurrentTokenLength(), expected == static_cast<int>(K::Comment)
                                              ? static_cast<int>(w.size())
                                              : hashed.length)
          << w;
    }
  }
}
