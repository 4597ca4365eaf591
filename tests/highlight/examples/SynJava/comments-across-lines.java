/** One-line documentation. */ int a;
/**/ /***/ /*/ still a block comment */ int b;
/**
 * Documentation over
 * three lines. */ int c; // after
/* Block comment
   over two lines */ int d;
/*
