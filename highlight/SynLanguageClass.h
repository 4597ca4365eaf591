// The libraries are built position-independent, where GCC must assume that any function
// with default visibility can be replaced at load time and so never inlines it: the line
// loop of TSynScannerOf would call AdvanceToken, and AdvanceToken every rule, once per
// token. A language class marked QM_LANGUAGE_CLASS keeps its functions (and the line loop
// instantiated for it) inside the program, where they inline as written. Nothing outside
// the program links to a language class by name: all go through the class list.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define QM_LANGUAGE_CLASS [[gnu::visibility("hidden")]]
#else
#define QM_LANGUAGE_CLASS
#endif
