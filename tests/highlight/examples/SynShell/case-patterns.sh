case $x in
  (a|b*) echo one ;;
  [0-9]) echo digit ;&
  "quoted"|'single') echo q ;;&
  *.tar.gz) case $y in
      y) echo nested ;;
    esac ;;
esac
for f in a b c; do echo "$f"; done
