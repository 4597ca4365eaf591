// Modern JavaScript rules. The state keeps the template literals open (each with the
// braces open in its current field), so "`a ${ {b: `c`} } d`" over any number of lines
// resumes exactly; whether a "/" may start a regular expression is decided by the token
// before it, and carried over line ends as well.
#include "highlight/languages/SynModernJavaScriptRules.h"
