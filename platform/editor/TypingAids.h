// What the typing keys do beyond plain insertion, when the user asks for it: Tab and
// Backspace by tab stops in spaces, Enter adding a level after a block opener of the line's
// language, brackets and quotes closed as they are typed and stepped over when their closer
// is typed, and "</" completed to the open tag in markup. With every option off each key
// is exactly the model's own command. Qt-free; the editor control sends its keys here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/editor/EditorTypes.h"
#include "platform/editor/Indentation.h"

class TEditorModel;
class TSynCustomHighlighter;

class TTypingAids {
 public:
  explicit TTypingAids(TEditorModel& model) : m_model(model) {}
  TTypingAids(const TTypingAids&) = delete;
  TTypingAids& operator=(const TTypingAids&) = delete;

  const TTypingOptions& Options() const { return m_options; }
  void SetOptions(const TTypingOptions& options);

  // The keys; each is one undo step.
  void Tab();
  void NewLine();
  void Backspace();
  // Typed text (a key's character, or an input method's commit).
  void Type(std::string_view text);

 private:
  // A closer typed for the user, which typing it again steps over and Backspace after its
  // opener removes with it. Only the caret's line keeps them, and only while no other edit
  // came between.
  struct TCloser {
    TByteOffset byte;
    char closer;
  };
  // What the highlighter says of a place: the language in charge there, and whether the
  // character is inside a comment or a string.
  struct TPlace {
    const TSynCustomHighlighter* language = nullptr;
    bool inText = false;
    int tokenLength = 0;
  };

  void Sync();
  void Done();
  void Shift(TByteOffset from, int bytes);
  int CloserAt(TByteOffset byte, char closer) const;
  TPlace PlaceAt(TLineIndex line, TByteOffset byte, bool caretAfter);
  bool PairsHere(char typed, std::string_view line, TByteOffset at);
  bool CompleteEndTag();
  void WrapSelection(char opener, char closer);
  void PlainType(std::string_view text);

  TEditorModel& m_model;
  TTypingOptions m_options;
  std::vector<TCloser> m_closers;
  TLineIndex m_closerLine;
  std::uint64_t m_revision = 0;
};
