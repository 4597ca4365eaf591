// Shortening a path to a width for a menu caption: leading folders give way to "..." one by
// one, the drive (or the root) is kept as long as possible, and the file name goes last.
#pragma once

#include <functional>
#include <string>

// `width` measures a text in the caller's units (pixels of a font, or characters in tests).
// `windowsPaths` reads "\" as a separator and "C:" or "\\server\share" as the drive; other
// paths use "/" only and have no drive. Returns the path unchanged when it fits; a name too
// wide by itself keeps its start and ends in "..." (which alone may still be wider).
std::string ShortenPath(const std::string& path, int maxWidth,
                        const std::function<int(const std::string&)>& width, bool windowsPaths);
