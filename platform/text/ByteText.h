// Text is bytes: these helpers say how a line's bytes are shown. A valid UTF-8 sequence
// shows as its character; any other byte shows as its Windows-1252 character and stays the
// byte it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Length (2 to 4) of the valid UTF-8 sequence of several bytes starting at `at`, else 0.
int Utf8SequenceAt(std::string_view bytes, size_t at);

// The code point a single byte shows as when it is not part of a valid sequence.
char32_t Windows1252ToUnicode(unsigned char byte);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// For each byte of a line: 1 for a byte shown on its own, n for the first byte of a valid
// n-byte sequence, 0 for the following bytes of such a sequence.
std::vector<std::uint8_t> DisplayUnits(std::string_view bytes);

// The whole of `bytes` as UTF-8 for display.
std::string DisplayUtf8(std::string_view bytes);
