// The scan state every language highlighter shares: the caller's NUL-terminated line, the
// scan position, the current token and a one-byte line state. Languages add their dispatch
// table and rules; they never allocate while scanning.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "highlight/SynHighlighter.h"
#include "highlight/SynScanTools.h"

class TSynScanner : public TSynCustomHighlighter {
 public:
  // `endOfLineKind` is the language's EndOfLine code; `initialState` its ResetLineState value.
  TSynScanner(TComponent* owner, int endOfLineKind, TLineState initialState);

  bool IsLineEnd() const override { return m_tokenKind == m_endOfLineKind; }
  std::string CurrentTokenText() const override;
  int CurrentTokenLength() const override { return m_run - m_tokenPos; }
  int CurrentTokenKind() const override { return m_tokenKind; }
  int CurrentTokenStart() const override { return m_tokenPos; }
  // The style drawn for the current kind, from the table filled by SetKindStyle; here, so
  // that the token loops of the languages have it inline.
  TSynHighlighterAttributes* CurrentTokenStyle() const override {
    if (m_tokenKind < 0 || m_tokenKind >= static_cast<int>(m_kindStyles.size())) return nullptr;
    return m_kindStyles[static_cast<size_t>(m_tokenKind)];
  }
  // The styles given by SetRoleStyles; none for a role outside 0 to 5.
  TSynHighlighterAttributes* StyleForRole(int role) const override {
    return role >= 0 && role < 6 ? m_roleStyles[static_cast<size_t>(role)] : nullptr;
  }

  void BeginLine(const char* text, int lineNumber) override;
  void ScanToLineEnd() override {
    while (m_tokenKind != m_endOfLineKind) AdvanceToken();
  }
  // Languages whose state is one byte keep these; wider ones override them.
  TLineState SaveLineState() const override { return m_range; }
  void RestoreLineState(TLineState value) override { m_range = value & 0xFF; }
  void ResetLineState() override { m_range = m_initialState; }

  bool SaveResumePoint(TResumePoint& out) const override {
    if (!m_resumable || (Syntax() == TSynSyntax::Modern && !m_resumableModern)) return false;
    out = {m_run, m_tokenPos, m_tokenKind, m_range};
    return true;
  }
  void ResumeLine(const char* text, int lineNumber, const TResumePoint& at) override {
    StartLine(text, lineNumber);
    m_run = at.run;
    m_tokenPos = at.tokenPos;
    m_tokenKind = at.tokenKind;
    m_range = at.state;
  }

 protected:
  // A language declares that nothing but the members here carries its scan from one token
  // to the next (no member of its own does), so that a scan can resume inside a line. The
  // golden examples check it at every token (CheckResumedInLine).
  // `modernToo` when its modern rules keep to those members as well.
  void SetResumable(bool modernToo) {
    m_resumable = true;
    m_resumableModern = modernToo;
  }
  void SetKindStyle(int kind, TSynHighlighterAttributes* style);
  // The style serving each role, in role order; none where a language has no such style.
  void SetRoleStyles(TSynHighlighterAttributes* comment, TSynHighlighterAttributes* identifier,
                     TSynHighlighterAttributes* keyword, TSynHighlighterAttributes* string,
                     TSynHighlighterAttributes* whitespace, TSynHighlighterAttributes* symbol) {
    m_roleStyles = {comment, identifier, keyword, string, whitespace, symbol};
  }
  // What BeginLine does before it scans the first token.
  void StartLine(const char* text, int lineNumber) {
    m_line = text ? text : "";
    m_lineNumber = lineNumber;
    m_run = 0;
  }
  // Byte at an offset from the scan position; the caller never looks past the NUL.
  unsigned char At(int offset = 0) const {
    return static_cast<unsigned char>(m_line[m_run + offset]);
  }
  int EndOfLineKind() const { return m_endOfLineKind; }

  const char* m_line = "";
  int m_run = 0;
  int m_tokenPos = 0;
  int m_tokenKind = 0;
  int m_lineNumber = 0;
  TLineState m_range = 0;

 private:
  int m_endOfLineKind;
  TLineState m_initialState;
  bool m_resumable = false;
  bool m_resumableModern = false;
  std::vector<TSynHighlighterAttributes*> m_kindStyles;
  std::array<TSynHighlighterAttributes*, 6> m_roleStyles{};
};

// Asks the compiler to inline every call a function makes, where it sees the callee's body.
#if defined(__GNUC__) || defined(__clang__)
#define QM_INLINE_CALLEES [[gnu::flatten]]
#else
#define QM_INLINE_CALLEES
#endif

// A language derives from TSynScannerOf<itself>: the line loop then calls its AdvanceToken
// directly, where the compiler can inline it, instead of through the virtual table. The
// compiler sees AdvanceToken's body only where the language defines it, so a language that
// wants the loop inlined declares `extern template class TSynScannerOf<itself>;` after its
// class and instantiates it (`template class TSynScannerOf<itself>;`) in its own source file;
// otherwise any file that calls the loop may supply the copy that is linked.
template <class TDerived>
class TSynScannerOf : public TSynScanner {
 public:
  using TSynScanner::TSynScanner;
  QM_INLINE_CALLEES void BeginLine(const char* text, int lineNumber) override {
    StartLine(text, lineNumber);
    static_cast<TDerived*>(this)->TDerived::AdvanceToken();
  }
  QM_INLINE_CALLEES void ScanToLineEnd() override {
    auto* self = static_cast<TDerived*>(this);
    while (!self->TDerived::IsLineEnd()) self->TDerived::AdvanceToken();
  }
  QM_INLINE_CALLEES void ForEachToken(TTokenVisitor visit, void* context) override {
    auto* self = static_cast<TDerived*>(this);
    while (!self->TDerived::IsLineEnd()) {
      if (!visit(context, self->TDerived::CurrentTokenStart(), self->TDerived::CurrentTokenLength(),
                 self->TDerived::CurrentTokenKind(), self->TDerived::CurrentTokenStyle()))
        return;
      self->TDerived::AdvanceToken();
    }
  }
  QM_INLINE_CALLEES void ScanToColumn(int column) override {
    auto* self = static_cast<TDerived*>(this);
    while (!self->TDerived::IsLineEnd() &&
           self->TDerived::CurrentTokenStart() + self->TDerived::CurrentTokenLength() < column)
      self->TDerived::AdvanceToken();
  }

 protected:
  // The rules most languages have alike, for their dispatch tables: the line's end, a run
  // of blanks, and a line break left in the text (CR LF is one token). A language that uses
  // them names its kind for blanks and breaks and its blank bytes once, in its constructor.
  void SetBlankRules(int kind, const TByteClass& blanks) {
    m_blankKind = kind;
    m_blanks = &blanks;
  }
  void NullProc() { m_tokenKind = EndOfLineKind(); }
  void SpaceProc() {
    m_tokenKind = m_blankKind;
    m_run = Skip(m_line, m_run + 1, *m_blanks);
  }
  void LFProc() {
    m_tokenKind = m_blankKind;
    ++m_run;
  }
  void CRProc() {
    m_tokenKind = m_blankKind;
    m_run += At(1) == '\n' ? 2 : 1;
  }

 private:
  static constexpr TByteClass kNoBlanks{};
  int m_blankKind = 0;
  const TByteClass* m_blanks = &kNoBlanks;
};
