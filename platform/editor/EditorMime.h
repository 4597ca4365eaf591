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

// `text` has CR LF breaks, as the editor's selected text has.
std::unique_ptr<QMimeData> MimeFromText(std::string_view text);
// The bytes to insert, or none when the data holds no text.
std::optional<std::string> TextFromMime(const QMimeData* data);
bool MimeHasText(const QMimeData* data);
