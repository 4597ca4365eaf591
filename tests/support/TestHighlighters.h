// A small highlighter for framework tests: words, spaces, one-character symbols and
// double-quoted strings that may run on over lines. Its normal state is a constructor
// argument, so tests can tell "restored 0" from "reset" apart. It counts the calls it gets.
#pragma once

#include "highlight/SynScanner.h"

class TTestSyn : public TSynScanner {
 public:
  enum TKind { kWord = 0, kSymbol = 1, kSpace = 2, kString = 3, kEndOfLine = 4 };
  static constexpr TLineState kInString = 1;

  explicit TTestSyn(TLineState normalState = 0, TComponent* owner = nullptr)
      : TSynScanner(owner, kEndOfLine, normalState), m_normal(normalState) {
    m_wordAttri = AddStyle("Word");
    m_symbolAttri = AddStyle("Symbol");
    m_spaceAttri = AddStyle("Space");
    m_stringAttri = AddStyle("String");
    ConnectStyles();
    SetKindStyle(kWord, m_wordAttri);
    SetKindStyle(kSymbol, m_symbolAttri);
    SetKindStyle(kSpace, m_spaceAttri);
    SetKindStyle(kString, m_stringAttri);
  }

  std::string_view ClassName() const override { return "TTestSyn"; }
  TSynHighlighterAttributes* StyleForRole(int role) const override {
    switch (role) {
      case SYN_ATTR_IDENTIFIER:
        return m_wordAttri;
      case SYN_ATTR_WHITESPACE:
        return m_spaceAttri;
      case SYN_ATTR_STRING:
        return m_stringAttri;
      case SYN_ATTR_SYMBOL:
        return m_symbolAttri;
      default:
        return nullptr;
    }
  }

  void BeginLine(const char* text, int lineNumber) override {
    ++beginLines;
    TSynScanner::BeginLine(text, lineNumber);
  }
  void RestoreLineState(TLineState value) override {
    ++restores;
    TSynScanner::RestoreLineState(value);
  }
  void ResetLineState() override {
    ++resets;
    TSynScanner::ResetLineState();
  }

  void AdvanceToken() override {
    m_tokenPos = m_run;
    const unsigned char c = At();
    if (c == 0) {
      m_tokenKind = kEndOfLine;
    } else if (m_range == kInString && c != '#') {
      StringRest();
    } else if (c == '"') {
      ++m_run;
      m_range = kInString;
      StringRest();
    } else if (IsLetter(c)) {
      while (IsLetter(At())) ++m_run;
      m_tokenKind = kWord;
    } else if (c == ' ') {
      while (At() == ' ') ++m_run;
      m_tokenKind = kSpace;
    } else {
      // A "#" also ends an open string, so a line holding one ends in the normal state
      // whatever state it began in.
      if (c == '#') m_range = m_normal;
      ++m_run;
      m_tokenKind = kSymbol;
    }
  }

  int beginLines = 0;
  int restores = 0;
  int resets = 0;

 private:
  static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  void StringRest() {
    m_tokenKind = kString;
    while (At() != 0 && At() != '"' && At() != '#') ++m_run;
    if (At() == '"') {
      ++m_run;
      m_range = m_normal;
    }
  }

  TLineState m_normal;
  TSynHighlighterAttributes* m_wordAttri;
  TSynHighlighterAttributes* m_symbolAttri;
  TSynHighlighterAttributes* m_spaceAttri;
  TSynHighlighterAttributes* m_stringAttri;
};

// Tokens of one line as "text:kind" joined by spaces, markers included.
inline std::string TokensOf(TSynCustomHighlighter& h, const char* line, int lineNumber) {
  std::string out;
  h.BeginLine(line, lineNumber);
  while (!h.IsLineEnd()) {
    if (!out.empty()) out += ' ';
    out += h.CurrentTokenText() + ":" + std::to_string(h.CurrentTokenKind());
    h.AdvanceToken();
  }
  return out;
}
