// The small rules about documents that need no window: when a loaded file looks
// double-spaced, how it is made single-spaced, and when two paths name the same document.
#pragma once

#include <span>
#include <string>
#include <string_view>

// A text of `lineCount` lines, `emptyCount` of them of length 0, looks double-spaced when it
// has at least two lines and exactly half of them (rounded down) are empty.
bool IsDoubleSpaced(int lineCount, int emptyCount);

// How many lines of a text are empty, the text given as blocks of whole lines, each line
// followed by LF. Big texts are counted on several threads: a loaded file is checked before
// it is shown.
int EmptyLineCount(std::span<const std::string_view> blocks);

// Removes every LF directly followed by CR, again and again until none is left. Applied to
// a text whose lines each end in CR LF, this drops every empty line but an empty first one.
std::string RemoveLineFeedCarriageReturns(std::string_view text);

// Whether two document paths are the same. With `foldCase` (file systems that ignore case)
// only the ASCII letters are compared without regard to case; everything else exactly.
bool SameDocumentPath(std::string_view a, std::string_view b, bool foldCase);

// True where the platform's file names ignore letter case.
bool FileNamesIgnoreCase();
