# Quoted delimiters keep the body literal; <<- strips leading tabs.
cat <<'END'
$HOME is not expanded here
END
cat <<-	"STOP"
	indented $body
	STOP
cat << \RAW
`not a command`
RAW
x=$(( 1 << 4 ))
cat <<<"a here-string, not a document"
cat <<A <<B
first body
A
