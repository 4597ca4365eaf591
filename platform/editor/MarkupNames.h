// What markup's names are made of, and which HTML elements never have an end tag: one answer
// for tag matching and for completing "</", so the two never disagree about a tag.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace markup {

inline bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

inline bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// HTML's void elements, with the obsolete ones pages still carry; `name` in any case.
inline bool IsVoidElement(std::string_view name) {
  static constexpr std::array<std::string_view, 19> kVoid = {
      "area", "base",  "basefont", "bgsound", "br",   "col",   "command", "embed", "frame", "hr",
      "img",  "input", "keygen",   "link",    "meta", "param", "source",  "track", "wbr"};
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::any_of(kVoid.begin(), kVoid.end(), [&](std::string_view v) {
    return v.size() == name.size() &&
           std::equal(v.begin(), v.end(), name.begin(), [&](char a, char b) { return a == lower(b); });
  });
}

}  // namespace markup
