$greeting = 'Hello, world';
$name = "Jo said \"hi\" and left";
$it = 'it\'s here';
$dir = 'C:\\Program Files\\';
$unc = "\\\\server\\share\\";
$mixed = "a 'single' inside" . 'a "double" inside';
$noVars = "$name is not split: {$this->x}";
$escapes = "tab\tnewline\n dollar\$ octal\101";
$sql = 'SELECT *
  FROM guestbook
  WHERE name = \'O\\\'Brien\'
  ORDER BY id';
$html = "<a href=\"index.php\">
  home\\
</a>";
$last = 'ends in a backslash\\';
$empty = '' . "";
$open = "unterminated \
