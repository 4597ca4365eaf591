#!/usr/bin/perl
use strict;

=head1 NAME

demo - shows what "code" looks like; my $x = 1;

=cut

my $total = 0;
my $x
= 5;   # not documentation: no letter after "="
print "total: $total\n";
__END__
data line one, if ($x) { not code }

=pod

Documentation after the data marker.

=cut
more data
