/*
 * Parser for the configuration file format.
 *
 */
static int depth; /* nesting depth, reset
                     by parse_reset() */ static int line;

/**/ int empty_comment_before;
/*/ this is still a comment */
int x = 4 / 2; // a line comment \
int y;  // the backslash above did not continue the comment
/* open at the end of the file
