// Covers well-formed and malformed number literals, grouped by kind, plus a range between dots.
int dec = 0 + 9 + 10UL + 42u;
int oct = 00 + 07 + 0755;
int hex = 0x1F + 0xFFUL + 0XAB + 0x1e+5;
double flt = 1.5 + 1.5f + 1.5L + 1e5 + 1.5e+3 + 1.5e-3f + 1Lf + 08.5 + .5e3 + 0.9;
int bad = 08 + 0789 + 10LL + 123abc + 0xg + 0x;
double badf = 1.5fL + 1e + 1e+ + 1.e5 + 1e5e5 + 0x1.5;
int range = a[1..2] + 5-3;
