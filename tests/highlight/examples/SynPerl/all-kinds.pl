#!/usr/bin/perl -w
use strict;
use vars qw($count @list);

# Count the words of each file named on the command line.
my %seen = ();
foreach my $file (@ARGV) {
    open(my $fh, '<', $file) or die "Cannot open $file: $!\n";
    while (my $line = <$fh>) {
        chomp $line;
        next if $line =~ m/^\s*#/;
        $seen{lc $_}++ for split /\s+/, $line;
    }
    close $fh;
}
printf "%-20s %5d\n", $_, $seen{$_} foreach sort keys %seen;
$count = 0x1F + 3.14 * 1e-5 unless $count ne '' and $count >= 1..10;
print $ENV{HOME}, $0, $^W, "\n" if $INPUT_LINE_NUMBER != 0;
my $tick = `date`;
