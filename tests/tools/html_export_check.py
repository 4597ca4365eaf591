"""Checks on quillmere-highlight's HTML export, for html_export_test.sh.

  html_export_check.py parse PAGE        the page parses as HTML5 with no parse error
  html_export_check.py colours PAGE PNG  every colour the page's text is drawn in shows in
                                         the picture of it

A screenshot's glyphs are smoothed into the background, so a text colour is looked for as
itself or as a strong mix of itself with the page's background.
"""
import re
import struct
import sys
import zlib


def parse(page):
    import html5lib  # Debian's python3-html5lib

    with open(page, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(data)
    except html5lib.html5parser.ParseError as e:
        print(f"{page}: not valid HTML5: {e}")
        return 1
    if parser.errors:
        for position, code, details in parser.errors:
            print(f"{page}:{position[0]}:{position[1]}: {code} {details}")
        return 1
    return 0


def read_png(path):
    """The picture as (width, height, rows of (r, g, b) tuples); 8-bit RGB or RGBA only."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows = []
    previous = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        previous = line
    return width, height, rows


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def colours(page, png):
    with open(page, encoding="utf-8") as f:
        html = f.read()
    classes = dict(re.findall(r"\.(s\d+)\{color:(#[0-9a-f]{6});", html))
    pre = re.search(r'<pre style="[^"]*color:(#[0-9a-f]{6});background:(#[0-9a-f]{6})', html)
    if not pre:
        print(f"{page}: no <pre> with the text and background colours")
        return 1
    text, background = hex_colour(pre.group(1)), hex_colour(pre.group(2))
    wanted = {text}
    for used in set(re.findall(r'<span class="(s\d+)"', html)):
        wanted.add(hex_colour(classes[used]))
    wanted.discard(background)

    _, _, rows = read_png(png)
    counts = {}
    for row in rows:
        for pixel in row:
            counts[pixel] = counts.get(pixel, 0) + 1
    failed = 0
    if counts.get(background, 0) * 2 < sum(counts.values()):
        print(f"the background {background} is not most of the picture")
        failed = 1
    for colour in sorted(wanted):
        # Pixels that are the colour laid over the background with at least 60% cover.
        found = 0
        for pixel, n in counts.items():
            spans = [c - b for c, b in zip(colour, background)]
            longest = max(range(3), key=lambda k: abs(spans[k]))
            cover = (pixel[longest] - background[longest]) / spans[longest]
            if cover < 0.6 or cover > 1.05:
                continue
            if all(abs(background[k] + cover * spans[k] - pixel[k]) <= 16 for k in range(3)):
                found += n
        if found < 5:
            print("colour #%02x%02x%02x is not in the picture" % colour)
            failed = 1
    if not failed:
        print(f"{len(wanted)} text colours and the background found")
    return failed


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "parse":
        sys.exit(parse(sys.argv[2]))
    if len(sys.argv) == 4 and sys.argv[1] == "colours":
        sys.exit(colours(sys.argv[2], sys.argv[3]))
    sys.exit("usage: html_export_check.py parse PAGE | colours PAGE PNG")
