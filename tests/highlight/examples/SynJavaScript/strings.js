var path = 'C:\\Program Files\\';
var quote = 'it\'s' + "say \"hi\"" + 'a "double" inside';
var escapes = "\\\"still open\"";
var empty = '' + "";
var tripled = '''x' + """y""";
var unclosed = 'runs to the end
var next = "line starts normal";
var tail = 'ends in a backslash\
