my $path = "C:\\temp\\";
my $quote = "She said \"hi\" and left";
my $odd = "ends in \\\" still open
my $single = 'it\'s';
my $raw = 'C:\dir\';
my $empty = "" . '';
my $three = """triple" . "x";
"""
my $multi = "starts here
and this line is code again";
print "tab\there\n", 'no $interp here', "\\";
