"""What the end-to-end tests read off a screenshot of the whole screen (xwd's format, on
standard input):

  screen.py buttons N
    The close buttons of the tab row, one line per tab, left to right: the centre of its
    close button and a point on its caption, "buttonX buttonY captionX". Nothing unless there
    are exactly N. A close button is a small framed square: two vertical edges, 11 to 18
    pixels tall and 8 to 14 apart, in the style's grey, or red on the current tab. The mouse
    must be elsewhere, since a button under it is drawn otherwise.

  screen.py lines X0 Y0 X1 Y1
    The number of lines of dark text in that rectangle: runs of pixel rows with a dark pixel,
    apart from each other.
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


def colour(x, y):
    p = start + y * line_bytes + x * pixel_bytes
    return data[p + 2], data[p + 1], data[p]


def edge(x, y):
    r, g, b = colour(x, y)
    grey = 140 <= r <= 180 and abs(r - g) < 8 and abs(g - b) < 8
    return grey or (r > 180 and g < 90 and b < 90)


def text_lines(x0, y0, x1, y1):
    lines, inside = 0, False
    for y in range(y0, min(y1, height)):
        dark = any(max(colour(x, y)) < 100 for x in range(x0, min(x1, width)))
        if dark and not inside:
            lines += 1
        inside = dark
    print(lines)


def close_buttons(want):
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

    rows = {}
    for box in boxes:
        rows.setdefault(box[2] // 4, []).append(box)
    for row in rows.values():
        if len(row) == want:
            for left, right, first, end in sorted(row):
                print((left + right) // 2, (first + end) // 2, left - 15)
            break


if sys.argv[1] == "buttons":
    close_buttons(int(sys.argv[2]))
else:
    text_lines(*(int(a) for a in sys.argv[2:6]))
