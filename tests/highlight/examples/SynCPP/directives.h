#ifndef QUILL_CONFIG_H
#define QUILL_CONFIG_H

  #if defined(_WIN32) || defined(__CYGWIN__)
#  define QUILL_EXPORT __declspec(dllexport) // exported
#else
#  define QUILL_EXPORT /* nothing */
#endif

#define QUILL_MAX(a, b) \
  ((a) > (b) ? (a) : (b))

#define QUILL_LOG(fmt, ...) \

  fprintf(stderr, fmt, __VA_ARGS__)

#define QUILL_CHECK(x) /* checks x, then
   aborts */ do { if (!(x)) abort(); } while (0)

#define QUILL_NOTE(x) \
// a comment ends the continuation
#define QUILL_PAIR /* a *//* b */ 2
#define QUILL_ODD /*/ still a comment */ 3
int flags; # not a directive
#endif  /* QUILL_CONFIG_H */
