const char* path = "C:\\temp\\";
const char* quote = "she said \"hi\"";
const char* empty = "";
const char* unterminated = "runs to the end;
const char* joined = "first line \
second line" ;
const char* twice = "a\
b\

c";
char tab = '\t', quote1 = '\'', slash = '\\', many = 'abcd', none = '';
char open = 'x
wchar_t wide = L"wide";
