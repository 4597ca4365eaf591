// The vocabulary of the editor model: typed coordinates, so that a byte offset, a character
// column and a line index cannot be mixed by accident; the option, selection-mode and search
// option sets; and the shapes of the notifications the model sends.
//
// Lines are bytes. A character is a valid UTF-8 sequence or any other single byte; the caret
// and selection ends always stand on character boundaries. Columns shown to the user count
// characters; display columns count character cells with tabs expanded to the tab width.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

// An int that only meets ints of its own kind.
template <class Tag>
class TUnit {
 public:
  constexpr TUnit() = default;
  constexpr explicit TUnit(int value) : m_value(value) {}
  constexpr int Value() const { return m_value; }

  constexpr auto operator<=>(const TUnit&) const = default;
  constexpr TUnit operator+(TUnit other) const { return TUnit(m_value + other.m_value); }
  constexpr TUnit operator-(TUnit other) const { return TUnit(m_value - other.m_value); }
  constexpr TUnit& operator+=(TUnit other) {
    m_value += other.m_value;
    return *this;
  }
  constexpr TUnit& operator-=(TUnit other) {
    m_value -= other.m_value;
    return *this;
  }
  constexpr TUnit& operator++() {
    ++m_value;
    return *this;
  }
  constexpr TUnit& operator--() {
    --m_value;
    return *this;
  }

 private:
  int m_value = 0;
};

// 0-based index of a line.
using TLineIndex = TUnit<struct TLineIndexTag>;
// 0-based byte offset inside a line.
using TByteOffset = TUnit<struct TByteOffsetTag>;
// 0-based count of characters from the start of a line, a wide character counting two (the
// columns the user is shown).
using TCharColumn = TUnit<struct TCharColumnTag>;
// 0-based count of character cells from the start of a line, tabs expanded.
using TDisplayColumn = TUnit<struct TDisplayColumnTag>;

// A place between two characters of the text.
struct TTextCoord {
  TLineIndex line;
  TByteOffset byte;
  constexpr auto operator<=>(const TTextCoord&) const = default;
};

// Where the caret or a selection end stands: a place in the text, plus the cells beyond the
// end of its line when the caret may stand past the line's end (`beyond` is non-zero only
// when `at` is the end of its line).
struct TEditPoint {
  TTextCoord at;
  int beyond = 0;
  constexpr auto operator<=>(const TEditPoint&) const = default;
};

// A stretch of the text, `from` not after `to`.
struct TTextRange {
  TTextCoord from;
  TTextCoord to;
  constexpr bool operator==(const TTextRange&) const = default;
  constexpr bool Empty() const { return from == to; }
};

// The break written after every line when a text is saved.
enum class TLineBreak { lbCRLF, lbLF, lbCR };

// What new documents, and files that mixed breaks or had none, are written with: the
// platform's own break, so that a script written here runs where it was written.
#ifdef _WIN32
inline constexpr TLineBreak kPlatformLineBreak = TLineBreak::lbCRLF;
#else
inline constexpr TLineBreak kPlatformLineBreak = TLineBreak::lbLF;
#endif

// Editor options: a set of flags.
using TEditorOptions = std::uint32_t;
inline constexpr TEditorOptions eoAutoIndent = 1u << 0;
inline constexpr TEditorOptions eoDragDropEditing = 1u << 1;
inline constexpr TEditorOptions eoKeepCaretX = 1u << 2;
inline constexpr TEditorOptions eoRightMouseMovesCursor = 1u << 3;
inline constexpr TEditorOptions eoScrollPastEof = 1u << 4;
inline constexpr TEditorOptions eoScrollPastEol = 1u << 5;
inline constexpr TEditorOptions eoShowScrollHint = 1u << 6;
inline constexpr TEditorOptions eoShowSpecialChars = 1u << 7;
inline constexpr TEditorOptions eoAutoSizeMaxLeftChar = 1u << 8;

enum class TSelectionMode { smNormal, smLine, smColumn };

// Options of the search operation.
using TSearchOptions = std::uint32_t;
inline constexpr TSearchOptions soMatchCase = 1u << 0;
inline constexpr TSearchOptions soWholeWord = 1u << 1;
inline constexpr TSearchOptions soBackwards = 1u << 2;
// Only inside the selection; ignored when nothing is selected.
inline constexpr TSearchOptions soSelectionOnly = 1u << 3;
inline constexpr TSearchOptions soReplace = 1u << 4;
inline constexpr TSearchOptions soReplaceAll = 1u << 5;
// Ask the replace-text handler before each replacement.
inline constexpr TSearchOptions soPrompt = 1u << 6;
// The search text is a regular expression; the replacement may name its groups.
inline constexpr TSearchOptions soRegularExpression = 1u << 7;
// At the end (or start) of the text the search goes on from the other end, once.
inline constexpr TSearchOptions soWrapAround = 1u << 8;

// The answer of the replace-text handler for one occurrence.
enum class TReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

// Asked before each replacement with the search text, the replacement, and the 1-based line
// and character column of the occurrence, which is selected while the handler runs.
using TReplaceTextHandler = std::function<TReplaceAction(
    const std::string& search, const std::string& replacement, int line, int column)>;

// What a status-change notification reports as changed: a set of flags.
using TStatusChanges = std::uint32_t;
inline constexpr TStatusChanges scCaretX = 1u << 0;
inline constexpr TStatusChanges scCaretY = 1u << 1;
inline constexpr TStatusChanges scSelection = 1u << 2;
inline constexpr TStatusChanges scModified = 1u << 3;
inline constexpr TStatusChanges scInsertMode = 1u << 4;
inline constexpr TStatusChanges scReadOnly = 1u << 5;
inline constexpr TStatusChanges scText = 1u << 6;
inline constexpr TStatusChanges scSelectionMode = 1u << 7;
inline constexpr TStatusChanges scOptions = 1u << 8;

using TStatusChangeHandler = std::function<void(TStatusChanges changes)>;

// Lines first .. first+oldCount-1 of the text before an edit became lines first ..
// first+newCount-1 after it; lines outside them are unchanged (those below moved by
// newCount - oldCount). Sent once per edit command, after the text and the line states are
// up to date, before the status change.
struct TTextChange {
  TLineIndex first;
  int oldCount = 0;
  int newCount = 0;
  // Bytes of line `first` before this one are as they were.
  TByteOffset firstByte;
};

using TTextChangeHandler = std::function<void(const TTextChange& change)>;
