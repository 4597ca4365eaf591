/*
 * Gathers newer C++ syntax for the highlighter to color: modules, concepts, attributes, digit
 * separators, prefixed literals and coroutine words. It is not a valid program, since the
 * coroutine words stand directly in a class body. The last lines carry a comment, a string and
 * directives across line ends.
 */
#include <string_view>  // the C++ library
#define TWICE(x) ((x) * 2) /* doubled */ + 0
#define LONG_ONE(a) \
    do { (a)++; } while (false)
import std;
export module shapes;

template <typename T>
concept Shape = requires(T t) { { t.area() } -> std::same_as<double>; };

struct [[nodiscard("keep it")]] Box final : Base {
  constexpr Box() noexcept = default;
  consteval static int Count() { return 1'000'000; }
  double area() const override { return 0x1.8p3 + .5e-2f + 1'234.5L; }
  auto bits() { return 0b1010'1010uz + 0xFF'FFull + 0777 + 12_km; }
  char8_t c = u8'x'; char32_t d = U'\U0001F600'; wchar_t w = L'\'';
  const char* s = u8"caf\u00e9" "plain\"quoted\"";
  // The sql delimiter lets a plain )" stand inside the literal without ending it.
  std::string_view raw = R"sql(SELECT ")" FROM t;)sql"sv;
  const char* multi = LR"(first line
second ) line"
last)";
  co_await co_yield co_return;
  static_assert(sizeof(int) >= 4, "int too small");
  _Static_assert(true, ""); typeof_unqual(x) y; bool ok = nullptr == 0;
  [[maybe_unused, deprecated]] int old = 0;
};
/* a block
   comment */ int after = 0;
const char* cont = "a string \
that goes on";
// a line comment \
   continued
#if defined(X) /* open
   still a comment */ && 1
#endif
