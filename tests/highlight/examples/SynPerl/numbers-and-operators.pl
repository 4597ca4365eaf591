my @r = (1..10, 1...3, .5, 0xFF, 1_000_000, 12e3, 1e-5, 7-e2);
$x .= "a" x 3;
$y **= 2; $z ||= $w && $v; $n <<= 1; $m >>= 2;
$cmp = $a <=> $b || $a cmp $b;
$h = { key => 'value' }; $h->{key} =~ s/a/b/;
$ok = !$flag != 1 !~ 2;
$x = %
$y x= 4;
$r = $x x
Package::Name::func();
