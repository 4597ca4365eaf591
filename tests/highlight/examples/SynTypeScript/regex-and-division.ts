const half = total / 2 / count;
const parts = line.split(/,\s*/);
if (/^#/.test(line)) x = a++ / 2;
const ratio = (a + b) / (c - d) /* comment */ / e;
return /end$/;
