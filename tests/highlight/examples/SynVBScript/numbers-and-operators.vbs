x = 3.14 * 1E5 - 1E-5
mask = &HFF And &O17
v = 1.2.3
If a >= b Or a <= c Then d = (a <> b) => e
total = total + arr(i) / 2 ^ 3 Mod 7 \ 2
