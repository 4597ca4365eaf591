String path = "C:\\Program Files\\";
String quote = "say \"hi\"" + 'it\'s' + "a 'single' inside";
String escapes = "\\\"still open\"";
char empty = '' + "";
String tripled = """x" + '''y';
String unclosed = "runs to the end
String next = "line starts normal";
String tail = "ends in a backslash\
