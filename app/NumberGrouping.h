// Sizes as the user reads them: digits in groups of three with the user's thousands
// separator ("12,345" or "12.345" or "12 345").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `separator` is UTF-8 and may be several bytes (a no-break space) or empty.
std::string GroupDigits(std::uint64_t value, std::string_view separator);
