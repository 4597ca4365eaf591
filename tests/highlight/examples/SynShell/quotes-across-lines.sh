msg="first line
second line with $var
last line"
echo 'it runs
on' "and ${x} ends"
printf "%s\n" "a \\ backslash" 'C:\path\'
