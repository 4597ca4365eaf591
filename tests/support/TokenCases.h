// Token-case tables for the language highlighter tests: a case is a start state and lines,
// each with the tokens and end state it must give. One scanner walks every line the same
// way, in a buffer of exactly the line's size (so a read past the NUL shows under ASan),
// checking that tokens tile the line and that the scan ends. The style checks every
// language repeats live here too, so a language's test keeps only its own tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "highlight/SynKeywordTable.h"

struct TTok {
  std::string text;
  int kind;

  TTok(std::string t, int k) : text(std::move(t)), kind(k) {}
  // Lets a table name the kinds of a scoped enumeration without casts.
  template <class TEnum, std::enable_if_t<std::is_enum_v<TEnum>, int> = 0>
  TTok(std::string t, TEnum k) : text(std::move(t)), kind(static_cast<int>(k)) {}

  bool operator==(const TTok&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TTok& t) {
  return os << "[" << t.text << "]" << t.kind;
}

struct TLine {
  std::string text;
  std::vector<TTok> tokens;
  TLineState end;
};

struct TCase {
  const char* name;
  TLineState start;
  std::vector<TLine> lines;
};

// Names a kind in failure messages; a language without one shows the number.
using TKindNamer = const char* (*)(int kind);

inline std::string Describe(const std::vector<TTok>& tokens, TKindNamer kindName = nullptr) {
  std::string s;
  for (const TTok& t : tokens)
    s += "[" + t.text + "]" + (kindName ? kindName(t.kind) : std::to_string(t.kind)) + " ";
  return s;
}

// The line's bytes, embedded NULs included, in a buffer that ends right after its NUL.
inline std::unique_ptr<char[]> ExactCopy(const std::string& line) {
  auto buf = std::make_unique<char[]>(line.size() + 1);
  std::copy(line.begin(), line.end(), buf.get());
  buf[line.size()] = '\0';
  return buf;
}

// Where a language may give an empty token (a marker the editor draws nothing for), the
// scan still has to end, so it is bounded by the line's length instead.
enum class TEmptyTokens { kRefused, kAllowed };

// Scans one line as the editor does, from whatever state the highlighter holds.
inline std::vector<TTok> ScanLine(TSynCustomHighlighter& h, const std::string& text,
                                  int lineNumber = 0, TEmptyTokens empty = TEmptyTokens::kRefused) {
  std::vector<TTok> out;
  const auto buf = ExactCopy(text);
  h.BeginLine(buf.get(), lineNumber);
  const int bound = 3 * static_cast<int>(text.size()) + 3;
  int expectedStart = 0;
  for (int count = 0; !h.IsLineEnd(); h.AdvanceToken()) {
    EXPECT_EQ(h.CurrentTokenStart(), expectedStart) << "token " << out.size();
    if (empty == TEmptyTokens::kRefused) {
      EXPECT_GT(h.CurrentTokenLength(), 0) << "token does not advance";
      if (h.CurrentTokenLength() <= 0) break;
    }
    if (++count > bound) {
      ADD_FAILURE() << "scan does not end";
      break;
    }
    out.push_back({h.CurrentTokenText(), h.CurrentTokenKind()});
    expectedStart += h.CurrentTokenLength();
  }
  EXPECT_EQ(h.CurrentTokenLength(), 0) << "the end of the line takes no bytes";
  return out;
}

// Each case from its start state, its lines one after the other.
inline void RunCases(TSynCustomHighlighter& h, const std::vector<TCase>& cases,
                     TKindNamer kindName = nullptr, TEmptyTokens empty = TEmptyTokens::kRefused) {
  for (const TCase& c : cases) {
    h.RestoreLineState(c.start);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const TLine& line = c.lines[i];
      const std::vector<TTok> got = ScanLine(h, line.text, 0, empty);
      EXPECT_EQ(Describe(got, kindName), Describe(line.tokens, kindName))
          << c.name << ", line " << i + 1;
      EXPECT_EQ(h.SaveLineState(), line.end) << c.name << ", line " << i + 1;
    }
  }
}

// Every keyword sits in the bucket of its own hash and scans alone as one token of `kind`.
inline void ExpectEveryKeywordScansAs(TSynCustomHighlighter& h, const TSynKeywordTable& table,
                                      int kind) {
  for (int b = 0; b < table.BucketCount(); ++b)
    for (const auto& entry : table.Bucket(b)) {
      EXPECT_EQ(table.Hash(entry.keyword), b) << entry.keyword;
      EXPECT_EQ(ScanLine(h, entry.keyword), (std::vector<TTok>{{entry.keyword, kind}}))
          << entry.keyword;
    }
}

// A style as the class makes it, before any program setting.
struct TStyleRow {
  TSynHighlighterAttributes* style;
  const char* name;
  TFontStyles font;
  TColor foreground = clNone;
  TColor background = clNone;
};

inline void ExpectClassStyles(const std::vector<TStyleRow>& rows) {
  for (const TStyleRow& row : rows) {
    ASSERT_NE(row.style, nullptr) << row.name;
    EXPECT_EQ(row.style->Name(), row.name);
    EXPECT_EQ(row.style->Style(), row.font) << row.name;
    EXPECT_EQ(row.style->DefaultStyle(), row.font) << row.name;
    EXPECT_EQ(row.style->Foreground(), row.foreground) << row.name;
    EXPECT_EQ(row.style->DefaultForeground(), row.foreground) << row.name;
    EXPECT_EQ(row.style->Background(), row.background) << row.name;
    EXPECT_FALSE(row.style->ForegroundStored() || row.style->BackgroundStored() ||
                 row.style->StyleStored())
        << row.name;
  }
}

// The rows in the order of the highlighter's style list, which sorts by display name.
inline void ExpectStyleList(const TSynCustomHighlighter& h, const std::vector<TStyleRow>& rows) {
  ASSERT_EQ(h.StyleCount(), static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(h.StyleAt(static_cast<int>(i)), rows[i].style) << rows[i].name;
}

// The styles of the roles 0 to 5 (comment, identifier, keyword, string, white space,
// symbol), and none outside them.
inline void ExpectRoles(const TSynCustomHighlighter& h,
                        const std::vector<TSynHighlighterAttributes*>& roles) {
  ASSERT_EQ(roles.size(), 6u);
  for (int role = 0; role < 6; ++role)
    EXPECT_EQ(h.StyleForRole(role), roles[static_cast<size_t>(role)]) << role;
  EXPECT_EQ(h.StyleForRole(-1), nullptr);
  EXPECT_EQ(h.StyleForRole(6), nullptr);
}

// A style of the program's configured instance.
struct TConfiguredRow {
  TSynHighlighterAttributes* style;
  TColor foreground;
  TFontStyles font;
  TColor background = clNone;
};

inline void ExpectConfiguredStyles(const std::vector<TConfiguredRow>& rows) {
  for (const TConfiguredRow& row : rows) {
    EXPECT_EQ(row.style->Foreground(), row.foreground) << row.style->Name();
    EXPECT_EQ(row.style->Background(), row.background) << row.style->Name();
    EXPECT_EQ(row.style->Style(), row.font) << row.style->Name();
  }
}

// The set's size and a few members and non-members.
inline void ExpectWordCharacters(const TSynCharSet& words, size_t count,
                                 std::initializer_list<int> in, std::initializer_list<int> out) {
  EXPECT_EQ(words.count(), count);
  for (int c : in) EXPECT_TRUE(words[static_cast<size_t>(c)]) << c;
  for (int c : out) EXPECT_FALSE(words[static_cast<size_t>(c)]) << c;
}

inline bool IsPlaceable(const std::string& className) {
  const auto& classes = GetPlaceableHighlighters();
  return std::count_if(classes.begin(), classes.end(),
                       [&](const TSynHighlighterClass& c) { return c.name == className; }) == 1;
}

// The same walk, with the tokens of one kind (the blanks, in most tables) left out of the
// comparison, where they would make most of a table. Tiling is still checked in full.
inline void RunCasesSkipping(TSynCustomHighlighter& h, const std::vector<TCase>& cases,
                             int skippedKind, TKindNamer kindName = nullptr) {
  for (const TCase& c : cases) {
    h.RestoreLineState(c.start);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const TLine& line = c.lines[i];
      std::vector<TTok> got = ScanLine(h, line.text);
      std::erase_if(got, [skippedKind](const TTok& t) { return t.kind == skippedKind; });
      EXPECT_EQ(Describe(got, kindName), Describe(line.tokens, kindName))
          << c.name << ", line " << i + 1;
      EXPECT_EQ(h.SaveLineState(), line.end) << c.name << ", line " << i + 1;
    }
  }
}
