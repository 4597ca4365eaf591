// The partner of the bracket or markup tag at the caret, as the editor draws it and Ctrl+M
// jumps to it. Brackets are told apart by the highlighter's tokens: one in a comment or a
// string pairs only with one in the same token, never with code. In HTML, XML and pages built
// on them the tag at the caret pairs with its start or end tag. The search walks a bounded
// window of lines around the caret and gives up quietly beyond it, so a file of any size
// costs at most the window.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/editor/EditorTypes.h"

class TEditorModel;

// How far a search may walk from the caret's line, in either direction. Walking it all
// costs about a millisecond and a half where the highlighter scans 150 MB a second.
struct TMatchWindow {
  std::int64_t bytes = 256 * 1024;
  int lines = 2500;
};

struct TMatchPair {
  TTextRange at;     // the bracket, or the tag's name, at the caret
  TTextRange match;  // its partner
  bool tag = false;
};

class TBracketMatch {
 public:
  // The bracket at the caret (or else just before it) and its partner; else the tag whose
  // name or attributes hold the caret and its partner; none when there is no partner within
  // the window (or the caret's line is longer than the window).
  static std::optional<TMatchPair> Find(TEditorModel& model, TTextCoord caret,
                                        const TMatchWindow& window = {});
  // Where the caret goes to jump to the partner: a bracket before the caret leads to the
  // place after its partner, one at the caret to the place before it, so a second jump
  // comes back; a tag leads to the start of its partner's name.
  static TTextCoord JumpTarget(const TMatchPair& pair, TTextCoord caret);
};
