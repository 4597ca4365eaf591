<?php
declare(strict_types=1);
namespace App\Models;
use Psr\Log\LoggerInterface as Log;
#[Attribute(Attribute::TARGET_CLASS), Route("/users", methods: ['GET'])]
# a plain comment
final readonly class User implements \JsonSerializable {
    public function __construct(private ?Log $log = null, protected int|float $n = 1_000_000) {}
    public static function of(mixed $v): never { throw new \Exception("bad \"$v\""); }
}
enum Suit: string { case Hearts = 'H'; }
$f = fn($x) => $x?->name ?? match(true) { default => 0x1F + 0b101 + 0o17 + 1.5e-3 };
$s = <<<EOT
    Hello $name, it's {$user->name}
    EOT;
$t = <<<'RAW'
  raw $text
  RAW . "x";
function gen() { yield from other(); $a **= 2; $b ??= $c <=> $d; }
/* block
 comment */ echo 'it\'s'; // to ?> there
?>
<?= $title ?>
$html = <<<"HTML"
  <p>$a</p>
  HTMLX is not the label
  HTML;
$list = [<<<A
  one
  A, 'two'];
#[
    Deprecated,
    Pure(reason: 'x')
]
$n = .5 + 1..2 + 07;
