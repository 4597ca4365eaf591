=head1 NAME

demo - POD and here-documents are scanned as code

=cut

print <<"END";
Hello, "world" # not a comment?
END
__END__
