local $_ = $ARGV[0];
print $1, $10, $#array, $$, $&, $`, $', $+, $/, $\, $;;
print $^W, $^Z, $^X, $^
print @ARGV, @INC, %INC, %ENV, @_, $ENV{PATH}, $EVAL_ERROR;
$FORMAT_LINE_BREAK_CHARACTERS = " \n-";
$_foo = ${name} . $,;
