x = 0x1F + 1.5e10 + 9L + 1e-5 + 5-3 + 1_0;
y = 1..2 + 1. + .5f + a.b;
a >>>= 1; b >>= 2; c <<= 3; d = e >> f >>> g << h;
p = q != r && s || !t; i++; j--; k += 1; m -= 2; n *= 3; o /= 4; u %= 5;
v &= w; v |= w; v ^= w; z = v & w | v ^ ~w;
f = (a <= b) ? a >= b : a == b; list.forEach(e -> use(e));
