var a = 12.5 + 1.2.3 - 1e5 * 0X1f / 0x1g;
var b = 0xg + 10x5 + 1..2 + 7.;
a += b; a -= 1; a *= 2; a /= 3; a %= 4; a &= 5; a |= 6;
c = a && b || !a; c++; c--; p->q;
args = [...rest]; x = a ? b : c; m = ~n;
re = /ab+c/g;
