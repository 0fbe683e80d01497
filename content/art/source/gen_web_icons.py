"""The game's icons: two fanned cards and a smith's hammer on the game's night purple.

    python3 content/art/source/gen_web_icons.py web/icons
    python3 content/art/source/gen_web_icons.py --hicolor packaging/icons org.cardsmith.Cardsmith

The first writes the web page's icon.svg (rounded tile, any purpose) and icon-maskable.svg (full
bleed, the drawing inside the maskable safe circle), then renders the PNGs the web manifest names
with rsvg-convert (Debian's librsvg2-bin). The second writes the desktop's icon theme tree:
hicolor/scalable/apps/APP_ID.svg and hicolor/NxN/apps/APP_ID.png for the usual sizes.
"""
import math
import os
import shutil
import subprocess
import sys

S = 512  # the drawing's grid


def rr(x, y, w, h, r):
    return (f"M{x+r},{y} H{x+w-r} A{r},{r} 0 0 1 {x+w},{y+r} V{y+h-r} A{r},{r} 0 0 1 {x+w-r},{y+h} "
            f"H{x+r} A{r},{r} 0 0 1 {x},{y+h-r} V{y+r} A{r},{r} 0 0 1 {x+r},{y} Z")


def star(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append(f"{cx + r*math.cos(a):.1f},{cy + r*math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


DEFS = (
    '<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#3b2a66"/><stop offset="0.65" stop-color="#1a1230"/>'
    '<stop offset="1" stop-color="#0e0a1c"/></linearGradient>'
    '<radialGradient id="glow" cx="0.5" cy="0.42" r="0.5">'
    '<stop offset="0" stop-color="#f2b63c" stop-opacity="0.38"/>'
    '<stop offset="1" stop-color="#f2b63c" stop-opacity="0"/></radialGradient>'
    '<linearGradient id="back" x1="0" y1="0" x2="1" y2="1">'
    '<stop offset="0" stop-color="#6d5bd8"/><stop offset="1" stop-color="#2a1f6b"/></linearGradient>'
    '<linearGradient id="parch" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#fffaf0"/><stop offset="1" stop-color="#efe2c4"/></linearGradient>'
    '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#ffe59a"/><stop offset="0.5" stop-color="#f2b63c"/>'
    '<stop offset="1" stop-color="#c57d12"/></linearGradient>'
    '<linearGradient id="win" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4a3a8c"/><stop offset="1" stop-color="#1f1846"/></linearGradient>'
    '<linearGradient id="steel" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#e9edf2"/><stop offset="0.5" stop-color="#a7b0bc"/>'
    '<stop offset="1" stop-color="#5d6673"/></linearGradient>'
    '<linearGradient id="wood" x1="0" y1="0" x2="1" y2="0">'
    '<stop offset="0" stop-color="#8a5a2b"/><stop offset="0.5" stop-color="#b7793c"/>'
    '<stop offset="1" stop-color="#6b4320"/></linearGradient>'
)

CW, CH = 196, 274  # a card, at the game's 5:7


def card_back():
    x, y = -CW / 2, -CH
    return (f'<path d="{rr(x, y, CW, CH, 18)}" fill="url(#back)" stroke="#140f2c" stroke-width="8"/>'
            f'<path d="{rr(x + 16, y + 16, CW - 32, CH - 32, 10)}" fill="none" stroke="#ffe59a" '
            f'stroke-opacity="0.6" stroke-width="5"/>'
            f'<path d="{star(0, y + CH / 2, 40, 17)}" fill="#ffe59a" fill-opacity="0.75"/>')


def card_front():
    x, y = -CW / 2, -CH
    wx, wy, ww, wh = x + 20, y + 44, CW - 40, 130
    return (f'<path d="{rr(x, y, CW, CH, 18)}" fill="url(#gold)" stroke="#5a3500" stroke-width="8"/>'
            f'<path d="{rr(x + 12, y + 12, CW - 24, CH - 24, 10)}" fill="url(#parch)"/>'
            f'<path d="{rr(x + 22, y + 20, CW - 44, 16, 8)}" fill="#c57d12" fill-opacity="0.55"/>'
            f'<path d="{rr(wx, wy, ww, wh, 8)}" fill="url(#win)" stroke="#2a1d10" stroke-width="4"/>'
            f'<path d="{star(0, wy + wh / 2 + 4, 44, 19)}" fill="url(#gold)" stroke="#5a3500" stroke-width="4"/>'
            f'<path d="M{x + 30},{y + 202} H{-x - 30} M{x + 30},{y + 226} H{-x - 60}" stroke="#5a3500" '
            f'stroke-opacity="0.45" stroke-width="9" stroke-linecap="round"/>')


def hammer():
    # Drawn upright with the head at the top, then laid across the cards' lower right.
    return ('<g transform="translate(384,392) rotate(-36) scale(0.9)">'
            '<path d="' + rr(-11, -70, 22, 178, 10) + '" fill="url(#wood)" stroke="#3a2410" stroke-width="6"/>'
            '<path d="' + rr(-62, -112, 124, 54, 10) + '" fill="url(#steel)" stroke="#2c323b" stroke-width="7"/>'
            '<path d="M-50,-100 H50" stroke="#ffffff" stroke-opacity="0.55" stroke-width="6" stroke-linecap="round"/>'
            '</g>')


def drawing():
    return ('<circle cx="256" cy="230" r="230" fill="url(#glow)"/>'
            f'<g transform="translate(220,410) rotate(-14)">{card_back()}</g>'
            f'<g transform="translate(248,420) rotate(9)">{card_front()}</g>'
            + hammer())


def svg(body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{S}" height="{S}" viewBox="0 0 {S} {S}">\n'
            f'<defs>{DEFS}</defs>\n{body}\n</svg>\n')


def any_icon():
    return svg(f'<path d="{rr(0, 0, S, S, 104)}" fill="url(#bg)"/>\n{drawing()}')


def maskable_icon():
    # The launcher may cut the tile to a circle of 40% of its size: keep the drawing inside it.
    k = 0.68
    off = S * (1 - k) / 2
    return svg(f'<rect x="0" y="0" width="{S}" height="{S}" fill="url(#bg)"/>\n'
               f'<g transform="translate({off:.1f},{off + 8:.1f}) scale({k})">{drawing()}</g>')


PNGS = [  # file, source, size
    ("icon-192.png", "icon.svg", 192),
    ("icon-512.png", "icon.svg", 512),
    ("icon-maskable-192.png", "icon-maskable.svg", 192),
    ("icon-maskable-512.png", "icon-maskable.svg", 512),
    ("apple-touch-icon.png", "icon-maskable.svg", 180),  # iOS rounds the corners itself
]


HICOLOR_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def rsvg_convert():
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("gen_web_icons.py: rsvg-convert is missing (apt-get install librsvg2-bin); the SVGs are written")
    return rsvg


def hicolor(out, app_id):
    scalable = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    svg_file = os.path.join(scalable, app_id + ".svg")
    with open(svg_file, "w") as f:
        f.write(any_icon())
    rsvg = rsvg_convert()
    for size in HICOLOR_SIZES:
        apps = os.path.join(out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(apps, exist_ok=True)
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", os.path.join(apps, app_id + ".png"),
                        svg_file], check=True)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--hicolor":
        hicolor(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) != 2:
        sys.exit("usage: gen_web_icons.py OUT_DIR   (the game's is web/icons)\n"
                 "       gen_web_icons.py --hicolor OUT_DIR APP_ID   (packaging/icons org.cardsmith.Cardsmith)")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in (("icon.svg", any_icon()), ("icon-maskable.svg", maskable_icon())):
        with open(os.path.join(out, name), "w") as f:
            f.write(text)
    rsvg = rsvg_convert()
    for name, src, size in PNGS:
        subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", os.path.join(out, name),
                        os.path.join(out, src)], check=True)


if __name__ == "__main__":
    main()
