"""Finds the close buttons of the tab row in a screenshot of the whole screen (xwd's format,
read from standard input) and prints one line per tab, left to right: the centre of its
close button and a point on its caption, "buttonX buttonY captionX". Prints nothing unless
there are exactly as many as the argument says.

A close button is a small framed square: two vertical edges, 11 to 18 pixels tall and 8 to
14 apart, in the style's grey, or red on the current tab. The mouse must be elsewhere, since
a button under it is drawn otherwise.
"""
import struct
import sys

data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
header, width, height, byte_order, bits, line_bytes, colours = (
    fields[0], fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
if bits not in (24, 32) or byte_order != 0:
    sys.exit("unexpected screenshot format")
pixel_bytes = bits // 8
start = header + colours * 12


def edge(x, y):
    p = start + y * line_bytes + x * pixel_bytes
    b, g, r = data[p], data[p + 1], data[p + 2]
    grey = 140 <= r <= 180 and abs(r - g) < 8 and abs(g - b) < 8
    return grey or (r > 180 and g < 90 and b < 90)


# The tab row is near the top: menu bar, toolbar, then the tabs.
top = min(height, 200)
runs = {}
for x in range(width):
    y = 0
    while y < top:
        if not edge(x, y):
            y += 1
            continue
        first = y
        while y < top and edge(x, y):
            y += 1
        if 11 <= y - first <= 18:
            runs.setdefault((first, y), []).append(x)

boxes = []
for (first, end), xs in runs.items():
    taken = set()
    for i, left in enumerate(xs):
        if left in taken:
            continue
        for right in xs[i + 1:]:
            if 8 <= right - left <= 14 and right not in taken:
                boxes.append((left, right, first, end))
                taken.update((left, right))
                break

want = int(sys.argv[1])
rows = {}
for box in boxes:
    rows.setdefault(box[2] // 4, []).append(box)
for row in rows.values():
    if len(row) == want:
        for left, right, first, end in sorted(row):
            print((left + right) // 2, (first + end) // 2, left - 15)
        break
