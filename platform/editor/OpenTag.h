// The element a closing tag typed at the end of some markup should close: the nearest start
// tag not yet closed. Used to complete "</" in HTML and XML.
#pragma once

#include <string>
#include <string_view>

// The name of the innermost element open at the end of `text` (as written there), or empty.
// Comments, CDATA, declarations, processing instructions and server blocks are skipped, as
// are self-closing tags; with `html`, names compare without case, void elements (br, img
// ...) never open, and the raw text of script and style is skipped to its end tag. An end
// tag closes its element and whatever opened inside it and was left open; an end tag with
// no start tag in `text` (its start was before the text) is ignored.
std::string NearestOpenTag(std::string_view text, bool html);
