$hex = 0x1F + 0XFF - 0xdeadBEEF;
$float = 1.5e-3 * 2.25 / .5;
$long = 10L + 1e+5;
$range = 1..5;
$odd = 1-2 + 3--4 + 9g;
$i++; $j--; $k += 2; $k -= 1; $k *= 3; $k /= 4; $k %= 5;
$bits = $a & $b | $c ^ ~$d << 2 >> 1;
$bits &= 1; $bits |= 2; $bits ^= 3; $bits <<= 1; $bits >>= 1;
$test = $a == $b && $a != $c || !$d;
$strict = $a === $b && $a !== $c;
$cmp = $a <= $b or $a >= $c xor $a < $b and $a > $c;
$obj->method()->chain[0]['key'];
$map = array('a' => 1, "b" => 2);
$t = $cond ? $x : $y;
$heredoc = <<<EOT
text
EOT;
