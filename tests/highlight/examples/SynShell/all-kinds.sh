#!/bin/sh
# Every token kind of the shell highlighter.
NAME=world
count=42
greeting="hello, $NAME and ${count:-0} and \"quoted\" `date`"
echo 'single $NAME' $'tab\there' | tr -d '\n' >/dev/null 2>&1
if [ "$count" -gt 0 ] && true; then
  files=$(ls -1 *.txt; echo $((count + 1)))
  printf '%s\n' "$files"
fi
case "$1" in
  start|begin) echo starting ;;
  stop) echo stopping ;;
  *) echo "usage: $0 {start|stop}" ;;
esac
cat <<EOF
Hello $NAME, today is $(date +%A).
Escaped \$NAME stays text.
EOF
echo done\!
