// An identically configured copy of a highlighter, for scanning the same text on another
// thread: the same classes with the same properties (syntax, dialect, styles, schemes), with
// embedded-language highlighters copied with everything they hand lines to. Copies share no
// mutable state with their original except the embedded-language table of wide states,
// which is shared on purpose so that line states of a copy mean the same in the original.
#pragma once

#include <map>
#include <memory>

#include "highlight/SynHighlighter.h"

class TSynHighlighterCopy : public TComponent {
 public:
  // Made on the thread that owns `source`; afterwards the copy may be used on any one
  // thread. None when some highlighter in the tree is of a class not in the class list.
  static std::unique_ptr<TSynHighlighterCopy> Make(const TSynCustomHighlighter& source);

  std::string_view ClassName() const override { return "TSynHighlighterCopy"; }
  TSynCustomHighlighter& Top() const { return *m_top; }

 private:
  TSynHighlighterCopy() = default;
  TSynCustomHighlighter* CopyOf(const TSynCustomHighlighter* source);

  TSynCustomHighlighter* m_top = nullptr;
  std::map<const TSynCustomHighlighter*, TSynCustomHighlighter*> m_made;
  bool m_failed = false;
};
