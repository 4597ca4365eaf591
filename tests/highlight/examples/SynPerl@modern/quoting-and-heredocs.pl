#!/usr/bin/perl
use strict;
my @w = qw(alpha beta
           gamma);
my $re = qr{a{2}(?:b)}xi; $s =~ s{foo}{bar}g; $t =~ tr/a-z/A-Z/;
$x =~ s{
  nested {braces}
}
{replacement}gex;
print <<"EOT", <<~'RAW';
Hello $name
EOT
    raw text
    RAW
my %h = (s => 1, y => 2, q => 3); print $h{s}, -s $file, $obj->s(1);
my $str = "line one
line two"; my $m = m!x!; sub y { 1 }
print q<a <b> c>, qq|bar|, $y;
if ($s =~ /it's #1/i) { @f = split /,/, $x; $r = $a / $b / 2; }
__END__
data
