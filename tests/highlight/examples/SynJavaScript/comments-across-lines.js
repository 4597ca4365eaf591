/**
 * Opens a popup window.
 */
function popup(url) { /* inline */ return window.open(url); }
/*/ this opens, not closes
still comment */ var after = 1; // line comment /* not a block
/* unclosed at the end of the file
