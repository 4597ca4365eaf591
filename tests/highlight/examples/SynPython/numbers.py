ints = [0, 42, 1_000_000, 0xDEAD_beef, 0o755, 0b1010_0101]
floats = [3.14, .5, 10., 1e10, 1.5E-3, 2_0.0_1]
imaginary = [1j, 2.5J, 1e3j]
ops = a ** b // c @ d != e
