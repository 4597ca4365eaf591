// Text on the clipboard and in drags. Other programs get the text as characters (invalid
// UTF-8 shown as its Windows-1252 characters, line breaks in the platform's style); our own
// editors also get the exact bytes under a private type, so copying between them loses
// nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;

#include "platform/editor/EditorTypes.h"

// `text` has CR LF breaks, as the editor's selected text has; `shape` is the selection mode
// it was taken in, so that our editors paste lines as lines and a column block as a block.
std::unique_ptr<QMimeData> MimeFromText(std::string_view text,
                                        TSelectionMode shape = TSelectionMode::smNormal);
// The mode the text was copied in; normal for text from elsewhere.
TSelectionMode ShapeFromMime(const QMimeData* data);
// The bytes to insert, or none when the data holds no text.
std::optional<std::string> TextFromMime(const QMimeData* data);
bool MimeHasText(const QMimeData* data);
