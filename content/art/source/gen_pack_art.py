#!/usr/bin/env python3
"""Writes the card-pack art: one foil wrapper per pack, the card back, the pack screen's buttons.

    python3 content/art/source/gen_pack_art.py content/art
"""
import math
import os
import sys


def rrect(x, y, w, h, r):
    return (f"M{x + r},{y} H{x + w - r} A{r},{r} 0 0 1 {x + w},{y + r} V{y + h - r} "
            f"A{r},{r} 0 0 1 {x + w - r},{y + h} H{x + r} A{r},{r} 0 0 1 {x},{y + h - r} "
            f"V{y + r} A{r},{r} 0 0 1 {x + r},{y} Z")


def star(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def gem(cx, cy, s):
    return f"M{cx},{cy - s} L{cx + s * 0.8},{cy - s * 0.2} L{cx},{cy + s} L{cx - s * 0.8},{cy - s * 0.2} Z"


def pack(top, bottom, trim, emblem, stars):
    """A foil wrapper 440 x 640: crimped ends, a shine band, a medallion with the pack's emblem."""
    w, h = 440, 640
    crimp = "".join(f"L{x},{0 if i % 2 == 0 else 18} " for i, x in enumerate(range(0, w + 1, 20)))
    crimp_b = "".join(f"L{x},{h if i % 2 == 0 else h - 18} " for i, x in enumerate(range(w, -1, -20)))
    body = f"M0,18 {crimp}L{w},18 V{h - 18} {crimp_b}L0,{h - 18} Z"
    deco = "".join(
        f'<path d="{star(60 + (i * 97) % 320, 90 + (i * 151) % 460, 10, 4)}" fill="#ffffff" opacity="0.35"/>'
        for i in range(9))
    crowns = "".join(f'<path d="{star(220 + (i - (stars - 1) / 2) * 54, 520, 22, 9)}" fill="{trim}" '
                     f'stroke="#2a1a08" stroke-width="3" stroke-linejoin="round"/>' for i in range(stars))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="f" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>
<linearGradient id="s" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.45"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>
<radialGradient id="m" cx="0.5" cy="0.4" r="0.6"><stop offset="0" stop-color="#fff6d8"/><stop offset="1" stop-color="{trim}"/></radialGradient></defs>
<path d="{body}" fill="url(#f)" stroke="{trim}" stroke-width="6" stroke-linejoin="round"/>
<rect x="0" y="40" width="{w}" height="22" fill="{trim}" opacity="0.8"/><rect x="0" y="{h - 62}" width="{w}" height="22" fill="{trim}" opacity="0.8"/>
{deco}
<path d="M-40,520 L180,40 L260,40 L40,520 Z" fill="url(#s)"/>
<circle cx="220" cy="290" r="128" fill="url(#m)" stroke="#2a1a08" stroke-width="6"/>
<circle cx="220" cy="290" r="104" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>
{emblem}
{crowns}
</svg>
"""


def card_back():
    w, h = 330, 420
    rays = "".join(
        f'<path d="M165,210 L{165 + 260 * math.cos(math.radians(a)):.1f},{210 + 260 * math.sin(math.radians(a)):.1f} '
        f'L{165 + 260 * math.cos(math.radians(a + 10)):.1f},{210 + 260 * math.sin(math.radians(a + 10)):.1f} Z" '
        f'fill="#ffffff" opacity="0.07"/>' for a in range(0, 360, 20))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="b" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#4a2f8f"/><stop offset="1" stop-color="#1d1240"/></linearGradient></defs>
<path d="{rrect(4, 4, w - 8, h - 8, 24)}" fill="url(#b)" stroke="#d19a2a" stroke-width="8"/>
<path d="{rrect(22, 22, w - 44, h - 44, 14)}" fill="none" stroke="#8e6fd6" stroke-width="3"/>
{rays}
<path d="{gem(165, 210, 78)}" fill="#d19a2a" stroke="#fff1c4" stroke-width="5" stroke-linejoin="round"/>
<path d="{gem(165, 210, 44)}" fill="#fff1c4" opacity="0.8"/>
<path d="{star(165, 62, 16, 7)}" fill="#d19a2a"/><path d="{star(165, 358, 16, 7)}" fill="#d19a2a"/>
</svg>
"""


def button(top, bottom, edge):
    w, h = 300, 110
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
<path d="{rrect(3, 3, w - 6, h - 6, 40)}" fill="url(#g)" stroke="{edge}" stroke-width="5"/>
<path d="{rrect(16, 10, w - 32, 34, 17)}" fill="#ffffff" opacity="0.25"/>
</svg>
"""


def glow():
    return """<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff2b0" stop-opacity="0.9"/><stop offset="0.5" stop-color="#ffc94a" stop-opacity="0.35"/><stop offset="1" stop-color="#ffc94a" stop-opacity="0"/></radialGradient></defs>
<circle cx="200" cy="200" r="200" fill="url(#g)"/>
</svg>
"""


def main(out):
    files = {
        "packs/starter.svg": pack("#2fb38a", "#13574f", "#f0c75a",
                                  f'<path d="{star(220, 290, 70, 30)}" fill="#ffffff" stroke="#13574f" stroke-width="6" stroke-linejoin="round"/>', 1),
        "packs/adventurer.svg": pack("#6d5bd8", "#2a1f6b", "#f0c75a",
                                     f'<path d="{gem(220, 290, 80)}" fill="#b8f0ff" stroke="#2a1f6b" stroke-width="6" stroke-linejoin="round"/>', 2),
        "packs/legend.svg": pack("#e0542f", "#5e0f1d", "#ffd76a",
                                 f'<path d="{star(220, 290, 82, 40, 8)}" fill="#ffe7a3" stroke="#5e0f1d" stroke-width="6" stroke-linejoin="round"/>', 3),
        "packs/card_back.svg": card_back(),
        "ui/button_buy.svg": button("#ffd34d", "#d98a12", "#7a4a05"),
        "ui/button_free.svg": button("#59c9ff", "#1f6fd1", "#0d3a7a"),
        "ui/button_info.svg": button("#8a7bc4", "#4a3c86", "#231a4a"),
        "ui/glow.svg": glow(),
    }
    for name, text in files.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/art")
