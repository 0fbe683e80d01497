import math, os, sys
OUT = sys.argv[1]
W, H = 500, 700
WIN = (40, 104, 420, 340)      # illustration window
PLATE = (38, 30, 424, 64)      # name plate
BOX = (38, 456, 424, 210)      # skill text box

def rr(x, y, w, h, r):
    return (f"M{x+r},{y} H{x+w-r} A{r},{r} 0 0 1 {x+w},{y+r} V{y+h-r} A{r},{r} 0 0 1 {x+w-r},{y+h} "
            f"H{x+r} A{r},{r} 0 0 1 {x},{y+h-r} V{y+r} A{r},{r} 0 0 1 {x+r},{y} Z")

def stops_xml(stops):
    out = []
    for st in stops:
        o, c = st[0], st[1]
        op = ' stop-opacity="%s"' % st[2] if len(st) > 2 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (o, c, op))
    return "".join(out)

def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = stops_xml(stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'

def rad(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = stops_xml(stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'

def star(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append(f"{cx + r*math.cos(a):.1f},{cy + r*math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"

def in_window(x0, y0, x1, y1, m=2):
    x, y, w, h = WIN
    return not (x1 < x - m or x0 > x + w + m or y1 < y - m or y0 > y + h + m)

def rect_minus_window(x0, y0, x1, y1):
    """The parts of a rectangle outside the illustration window."""
    x, y, w, h = WIN
    wx0, wy0, wx1, wy1 = x - 2, y - 2, x + w + 2, y + h + 2
    if not in_window(x0, y0, x1, y1, 0):
        return [(x0, y0, x1, y1)]
    parts = []
    if y0 < wy0: parts.append((x0, y0, x1, wy0))
    if y1 > wy1: parts.append((x0, wy1, x1, y1))
    my0, my1 = max(y0, wy0), min(y1, wy1)
    if x0 < wx0: parts.append((x0, my0, wx0, my1))
    if x1 > wx1: parts.append((wx1, my0, x1, my1))
    return [p for p in parts if p[2] - p[0] > 1 and p[3] - p[1] > 1]

def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'

def save(rel, text):
    p = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    open(p, "w").write(text)

def card_frame(defs, body, plate, box, ornaments="", window_edge=("#2a1d10", "#fff3d0")):
    x, y, w, h = WIN
    out = [f"<defs>{defs}</defs>"]
    out.append(f'<path fill-rule="evenodd" d="{rr(0,0,W,H,30)} {rr(x,y,w,h,10)}" {body}/>')
    out.append(ornaments)
    # bevel around the window: a dark line inside a light one
    out.append(f'<path d="{rr(x-5,y-5,w+10,h+10,14)}" fill="none" stroke="{window_edge[1]}" stroke-width="3" stroke-opacity="0.8"/>')
    out.append(f'<path d="{rr(x-1.5,y-1.5,w+3,h+3,11)}" fill="none" stroke="{window_edge[0]}" stroke-width="3"/>')
    px, py, pw, ph = PLATE
    out.append(f'<path d="{rr(px,py,pw,ph,16)}" {plate}/>')
    bx, by, bw, bh = BOX
    out.append(f'<path d="{rr(bx,by,bw,bh,16)}" {box}/>')
    # a faint divider between the two skill lines
    out.append(f'<path d="M{bx+30},{by+bh/2} H{bx+bw-30}" stroke="#000000" stroke-opacity="0.18" stroke-width="2"/>')
    return svg(W, H, "\n".join(out))

PARCH = lin("parch", [(0, "#fffaf0"), (1, "#efe2c4")])
PARCH_BOX = 'fill="url(#parch)" fill-opacity="0.94"'

# --- plain ---------------------------------------------------------------
save("frames/plain.svg", card_frame(
    lin("b", [(0, "#d9d4cc"), (1, "#a9a196")]) + PARCH,
    'fill="url(#b)" stroke="#6d655a" stroke-width="4"',
    'fill="url(#parch)" stroke="#8a8070" stroke-width="3"',
    PARCH_BOX + ' stroke="#8a8070" stroke-width="3"',
    f'<path d="{rr(12,12,W-24,H-24,22)}" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2"/>'))

# --- wood ----------------------------------------------------------------
grain = []
for i in range(28):
    yy = 8 + i * 25
    if WIN[1] - 10 < yy < WIN[1] + WIN[3] + 10:
        for x0 in (0, 462):
            grain.append(f'<path d="M{x0},{yy} C{x0+12},{yy-6} {x0+26},{yy+6} {x0+38},{yy}" fill="none" stroke="#3e2410" stroke-opacity="0.35" stroke-width="3"/>')
        continue
    grain.append(f'<path d="M0,{yy} C120,{yy-14} 240,{yy+16} 360,{yy-6} S480,{yy+10} 500,{yy+2}" fill="none" stroke="#3e2410" stroke-opacity="0.35" stroke-width="3"/>')
nails = "".join(f'<circle cx="{cx}" cy="{cy}" r="7" fill="url(#nail)" stroke="#2b1a0c" stroke-width="1.5"/>'
                for cx, cy in [(20, 20), (480, 20), (20, 680), (480, 680), (20, 350), (480, 350)])
save("frames/wood.svg", card_frame(
    lin("b", [(0, "#a8703c"), (0.5, "#8a5428"), (1, "#6e3f1c")], 0, 0, 1, 1) + PARCH +
    rad("nail", [(0, "#e8e0d0"), (1, "#6a6258")], 0.35, 0.35, 0.7),
    'fill="url(#b)" stroke="#3b220e" stroke-width="5"',
    'fill="url(#parch)" stroke="#5a3515" stroke-width="4"',
    PARCH_BOX + ' stroke="#5a3515" stroke-width="4"',
    "".join(grain) + nails, ("#2b1a0c", "#d9a66a")))

# --- stone ---------------------------------------------------------------
blocks = []
for row in range(0, 700, 44):
    off = 0 if (row // 44) % 2 == 0 else 40
    for col in range(-off, 520, 80):
        shade = ["#8d8d88", "#7c7c78", "#9a9a94", "#86847d"][(row // 44 + col // 80) % 4]
        for (a, b, c, d) in rect_minus_window(col + 2, row + 2, col + 78, row + 42):
            blocks.append(f'<rect x="{a}" y="{b}" width="{c-a}" height="{d-b}" rx="4" fill="{shade}" stroke="#4b4a46" stroke-width="2"/>')
save("frames/stone.svg", card_frame(
    lin("b", [(0, "#9c9b95"), (1, "#6f6e69")]) + PARCH,
    'fill="url(#b)" stroke="#3c3b38" stroke-width="5"',
    'fill="url(#parch)" stroke="#4b4a46" stroke-width="4"',
    PARCH_BOX + ' stroke="#4b4a46" stroke-width="4"',
    # masonry only on the border: the plates and window cover the middle
    '<g opacity="0.95">' + "".join(blocks) + '</g>'
    f'<path fill-rule="evenodd" d="{rr(0,0,W,H,30)} {rr(4,4,W-8,H-8,26)}" fill="#3c3b38"/>',
    ("#33322f", "#c9c8c0")))

# --- metal (greyscale; the material tints it) ------------------------------
rivets = "".join(f'<circle cx="{cx}" cy="{cy}" r="6" fill="url(#rv)" stroke="#303030" stroke-width="1.2"/>'
                 for cx, cy in [(20, 100 + i * 60) for i in range(0, 10)] + [(480, 100 + i * 60) for i in range(0, 10)])
def filigree(cx, cy, sx, sy):
    return (f'<g transform="translate({cx},{cy}) scale({sx},{sy})">'
            '<path d="M0,0 C30,0 50,10 56,34 C40,22 24,20 10,24 C16,40 14,50 0,56 C8,40 6,20 0,0 Z" fill="#f4f4f4" stroke="#2e2e2e" stroke-width="2"/>'
            '<circle cx="16" cy="16" r="7" fill="#ffffff" stroke="#2e2e2e" stroke-width="2"/></g>')
save("frames/metal.svg", card_frame(
    lin("b", [(0, "#f0f0f0"), (0.35, "#9a9a9a"), (0.5, "#d8d8d8"), (0.75, "#808080"), (1, "#bdbdbd")], 0, 0, 1, 1) +
    lin("pl", [(0, "#ffffff"), (1, "#dcdcdc")]) + rad("rv", [(0, "#ffffff"), (1, "#5a5a5a")], 0.35, 0.35, 0.7),
    'fill="url(#b)" stroke="#2e2e2e" stroke-width="5"',
    'fill="url(#pl)" stroke="#3a3a3a" stroke-width="4"',
    'fill="url(#pl)" fill-opacity="0.95" stroke="#3a3a3a" stroke-width="4"',
    f'<path d="{rr(10,10,W-20,H-20,22)}" fill="none" stroke="#ffffff" stroke-width="3"/>'
    f'<path d="{rr(16,16,W-32,H-32,18)}" fill="none" stroke="#404040" stroke-width="2"/>' + rivets +
    filigree(8, 8, 1, 1) + filigree(492, 8, -1, 1) + filigree(8, 692, 1, -1) + filigree(492, 692, -1, -1),
    ("#1e1e1e", "#ffffff")))

# --- crystal -------------------------------------------------------------
facets = []
n = 0
for i in range(0, 500, 50):
    for (y0, y1) in [(0, 28), (700, 672)]:
        c = ["#bfe9ff", "#86cdf2", "#e6f8ff", "#5fb2e6"][n % 4]; n += 1
        facets.append(f'<path d="M{i},{y0} L{i+50},{y0} L{i+25},{y1} Z" fill="{c}" fill-opacity="0.85"/>')
for j in range(0, 700, 50):
    for (x0, x1) in [(0, 26), (500, 474)]:
        c = ["#a8e0fb", "#6fc0ec", "#d9f4ff", "#4fa6dc"][n % 4]; n += 1
        facets.append(f'<path d="M{x0},{j} L{x0},{j+50} L{x1},{j+25} Z" fill="{c}" fill-opacity="0.85"/>')
gems = "".join(f'<path d="M{cx},{cy-18} L{cx+14},{cy} L{cx},{cy+18} L{cx-14},{cy} Z" fill="url(#gem)" stroke="#1b5d8c" stroke-width="2"/>'
               for cx, cy in [(26, 26), (474, 26), (26, 674), (474, 674), (250, 96), (250, 448)])
save("frames/crystal.svg", card_frame(
    lin("b", [(0, "#dff6ff"), (0.5, "#7cc6ee"), (1, "#3f8fc9")], 0, 0, 1, 1) + PARCH +
    lin("gem", [(0, "#ffffff"), (1, "#5ac8ff")], 0, 0, 1, 1) + lin("ice", [(0, "#f4fcff"), (1, "#d2ecfa")]),
    'fill="url(#b)" stroke="#1b5d8c" stroke-width="4"',
    'fill="url(#ice)" stroke="#2a76aa" stroke-width="4"',
    'fill="url(#ice)" fill-opacity="0.94" stroke="#2a76aa" stroke-width="4"',
    "".join(facets) + gems, ("#174f78", "#ffffff")))

# --- dragon --------------------------------------------------------------
scales = []
for row in range(0, 720, 26):
    off = 0 if (row // 26) % 2 == 0 else 15
    for col in range(-off, 520, 30):
        if in_window(col, row, col + 30, row + 15): continue
        scales.append(f'<path d="M{col},{row} A15,15 0 0 0 {col+30},{row}" fill="none" stroke="#ffb347" stroke-opacity="0.35" stroke-width="2"/>')
def horn(x, flip):
    s = -1 if flip else 1
    return (f'<path d="M{x},{104} C{x+s*10},{60} {x+s*2},{30} {x-s*14},{6} C{x+s*30},{26} {x+s*40},{70} {x+s*34},{104} Z" '
            f'fill="url(#horn)" stroke="#3a1202" stroke-width="3"/>')
flames = "".join(f'<path d="M{x},{700} C{x+6},{676} {x+22},{672} {x+14},{650} C{x+34},{668} {x+36},{688} {x+30},{700} Z" fill="#ff7a1a" fill-opacity="0.85"/>'
                 for x in range(30, 470, 44))
save("frames/dragon.svg", card_frame(
    lin("b", [(0, "#7a0d0d"), (0.6, "#3d0606"), (1, "#1a0202")], 0, 0, 0, 1) + PARCH +
    lin("horn", [(0, "#fff1c1"), (1, "#b8862b")], 0, 0, 1, 1) + rad("eye", [(0, "#fff59a"), (1, "#ff6a00")]),
    'fill="url(#b)" stroke="#1a0202" stroke-width="5"',
    'fill="url(#parch)" stroke="#b8862b" stroke-width="5"',
    PARCH_BOX + ' stroke="#b8862b" stroke-width="5"',
    "".join(scales) + flames + horn(26, False) + horn(474, True) +
    '<circle cx="250" cy="450" r="16" fill="url(#eye)" stroke="#3a1202" stroke-width="3"/>'
    '<path d="M250,438 C244,446 244,454 250,462 C256,454 256,446 250,438 Z" fill="#2a0800"/>',
    ("#2a0800", "#e0a93b")))

# --- vine ----------------------------------------------------------------
leaves = []
def leaf(cx, cy, ang, s=1.0):
    return (f'<g transform="translate({cx},{cy}) rotate({ang}) scale({s})">'
            '<path d="M0,0 C8,-12 24,-14 34,0 C24,14 8,12 0,0 Z" fill="url(#lf)" stroke="#1d4a12" stroke-width="1.5"/>'
            '<path d="M2,0 H30" stroke="#1d4a12" stroke-width="1.2"/></g>')
def thorn(cx, cy, ang):
    return f'<g transform="translate({cx},{cy}) rotate({ang})"><path d="M-5,0 L0,-12 L5,0 Z" fill="#d8c9a0" stroke="#4a3a1a" stroke-width="1"/></g>'
path_l = "M20,40 C4,120 36,200 20,280 S4,440 20,520 S36,640 20,680"
path_r = "M480,40 C496,120 464,200 480,280 S496,440 480,520 S464,640 480,680"
path_t = "M40,18 C120,4 200,34 250,18 S380,4 460,18"
path_b = "M40,682 C120,696 200,666 250,682 S380,696 460,682"
for i in range(11):
    y = 60 + i * 60
    leaves.append(leaf(20, y, -40 if i % 2 else 200, 0.9))
    leaves.append(leaf(480, y, 220 if i % 2 else -20, 0.9))
    leaves.append(thorn(24 if i % 2 else 16, y + 30, 90 if i % 2 else -90))
    leaves.append(thorn(476 if i % 2 else 484, y + 30, -90 if i % 2 else 90))
for i in range(7):
    x = 70 + i * 60
    leaves.append(leaf(x, 18, 230 if i % 2 else -50, 0.8))
    leaves.append(leaf(x, 682, 130 if i % 2 else 50, 0.8))
flowers = "".join(f'<g transform="translate({cx},{cy})">' + "".join(
    f'<circle cx="{8*math.cos(math.radians(a)):.1f}" cy="{8*math.sin(math.radians(a)):.1f}" r="7" fill="#f7a8c8" stroke="#a33e6c" stroke-width="1"/>' for a in range(0, 360, 72)) +
    '<circle cx="0" cy="0" r="5" fill="#ffe066"/></g>' for cx, cy in [(24, 24), (476, 24), (24, 676), (476, 676)])
save("frames/vine.svg", card_frame(
    lin("b", [(0, "#5e7d3a"), (1, "#2f4a1c")], 0, 0, 1, 1) + PARCH + lin("lf", [(0, "#9bd26a"), (1, "#3f8a2a")], 0, 0, 1, 1),
    'fill="url(#b)" stroke="#1d3010" stroke-width="5"',
    'fill="url(#parch)" stroke="#3c5a20" stroke-width="4"',
    PARCH_BOX + ' stroke="#3c5a20" stroke-width="4"',
    "".join(f'<path d="{p}" fill="none" stroke="#4a3217" stroke-width="7" stroke-linecap="round"/>' for p in [path_l, path_r, path_t, path_b]) +
    "".join(leaves) + flowers, ("#1d3010", "#c8e6a0")))

# --- starlight -----------------------------------------------------------
import random
rnd = random.Random(7)
stars = []
for _ in range(60):
    side = rnd.randrange(4)
    if side == 0: x, y = rnd.uniform(8, 492), rnd.uniform(6, 26)
    elif side == 1: x, y = rnd.uniform(8, 492), rnd.uniform(674, 694)
    elif side == 2: x, y = rnd.uniform(6, 34), rnd.uniform(30, 670)
    else: x, y = rnd.uniform(466, 494), rnd.uniform(30, 670)
    r = rnd.uniform(2, 6)
    stars.append(f'<path d="{star(x, y, r, r*0.45, 4, 0)}" fill="#fff7d6" fill-opacity="{rnd.uniform(0.6, 1):.2f}"/>')
big = "".join(f'<path d="{star(cx, cy, 20, 8)}" fill="url(#gold)" stroke="#6b4a10" stroke-width="2"/>' for cx, cy in [(26, 28), (474, 28), (26, 672), (474, 672)])
moon = ('<circle cx="250" cy="450" r="18" fill="url(#gold)" stroke="#6b4a10" stroke-width="2"/>'
        '<circle cx="258" cy="444" r="15" fill="#2b1457"/>')
save("frames/starlight.svg", card_frame(
    lin("b", [(0, "#3b1d78"), (0.5, "#1b0f45"), (1, "#0b0624")], 0, 0, 1, 1) + lin("gold", [(0, "#fff3b0"), (1, "#d19a2a")], 0, 0, 1, 1) +
    lin("sky", [(0, "#f7f1ff"), (1, "#e2d6f7")]),
    'fill="url(#b)" stroke="#0b0624" stroke-width="5"',
    'fill="url(#sky)" stroke="#d19a2a" stroke-width="5"',
    'fill="url(#sky)" fill-opacity="0.95" stroke="#d19a2a" stroke-width="5"',
    f'<path d="{rr(12,12,W-24,H-24,22)}" fill="none" stroke="#d19a2a" stroke-width="3"/>' + "".join(stars) + big + moon,
    ("#0b0624", "#d19a2a")))

# ========================= backgrounds (pattern tiles) =====================
T = 128
def tile(body):
    return svg(T, T, body)
# damask: a repeating fleur with corner quarter-motifs so the tile wraps
def fleur(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            '<path d="M0,-40 C14,-26 14,-10 0,0 C-14,-10 -14,-26 0,-40 Z" fill="#ffffff"/>'
            '<path d="M0,0 C20,-6 36,4 34,22 C24,12 12,10 0,14 C-12,10 -24,12 -34,22 C-36,4 -20,-6 0,0 Z" fill="#ffffff"/>'
            '<path d="M0,14 C6,24 6,34 0,42 C-6,34 -6,24 0,14 Z" fill="#ffffff"/>'
            '<circle cx="0" cy="-48" r="4" fill="#ffffff"/></g>')
save("backgrounds/damask.svg", tile(
    fleur(64, 64, 0.9) + "".join(fleur(x, y, 0.45) for x in (0, 128) for y in (0, 128)) +
    '<path d="M64,0 L70,6 L64,12 L58,6 Z M64,116 L70,122 L64,128 L58,122 Z M0,58 L6,64 L0,70 Z M128,58 L122,64 L128,70 Z" fill="#ffffff" fill-opacity="0.8"/>'))
def lleaf(cx, cy, ang, s):
    return (f'<g transform="translate({cx},{cy}) rotate({ang}) scale({s})">'
            '<path d="M0,0 C10,-16 34,-18 46,0 C34,18 10,16 0,0 Z" fill="#ffffff" fill-opacity="0.9"/>'
            '<path d="M4,0 H42" stroke="#000000" stroke-opacity="0.6" stroke-width="2"/></g>')
save("backgrounds/leaves.svg", tile(
    lleaf(10, 30, 20, 1) + lleaf(70, 20, 150, 0.8) + lleaf(40, 80, -40, 1.1) + lleaf(96, 90, 60, 0.9) +
    lleaf(-20, 110, 10, 0.8) + lleaf(108, 110, 10, 0.8) + lleaf(80, 150, -100, 0.7) + lleaf(80, 22, -100, 0.7)))
rnd2 = random.Random(3)
st = []
for _ in range(14):
    x, y, r = rnd2.uniform(8, 120), rnd2.uniform(8, 120), rnd2.uniform(1.2, 3)
    st.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff" fill-opacity="{rnd2.uniform(0.5, 1):.2f}"/>')
st.append(f'<path d="{star(40, 44, 12, 3, 4, 0)}" fill="#ffffff"/>')
st.append(f'<path d="{star(96, 96, 8, 2, 4, 0)}" fill="#ffffff"/>')
save("backgrounds/stars.svg", tile("".join(st)))

# ========================= neutral base card ===============================
save("card_base.svg", svg(400, 400,
    "<defs>" + lin("cb", [(0, "#ffffff"), (0.5, "#d7dbe3"), (1, "#aab1bf")], 0, 0, 1, 1) +
    rad("glow", [(0, "#ffffff", 0.95), (1, "#ffffff", 0)]) + "</defs>"
    f'<path d="{rr(60, 8, 280, 384, 26)}" fill="url(#cb)" stroke="#5b6170" stroke-width="6"/>'
    f'<path d="{rr(80, 28, 240, 344, 16)}" fill="none" stroke="#7c8394" stroke-width="3"/>'
    '<circle cx="200" cy="200" r="110" fill="url(#glow)"/>'
    f'<path d="{star(200, 196, 80, 32)}" fill="#eef0f5" stroke="#5b6170" stroke-width="5" stroke-linejoin="round"/>'
    f'<path d="{star(200, 196, 40, 16)}" fill="#ffffff"/>'
    '<circle cx="110" cy="60" r="7" fill="#5b6170"/><circle cx="290" cy="60" r="7" fill="#5b6170"/>'
    '<circle cx="110" cy="340" r="7" fill="#5b6170"/><circle cx="290" cy="340" r="7" fill="#5b6170"/>'))

# ========================= element icons ===================================
def icon(fill_id, c0, c1, symbol):
    return svg(128, 128, "<defs>" + rad(fill_id, [(0, c0), (1, c1)], 0.35, 0.3, 0.8) + "</defs>"
               f'<circle cx="64" cy="64" r="58" fill="url(#{fill_id})" stroke="#1c1c24" stroke-width="6"/>'
               '<path d="M26,44 C36,22 60,14 82,20" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="6" stroke-linecap="round"/>'
               + symbol)
W_ = 'fill="#ffffff" stroke="#1c1c24" stroke-width="4" stroke-linejoin="round"'
save("elements/normal.svg", icon("g", "#f4f0e6", "#9c9586", f'<path d="{star(64, 68, 36, 15)}" fill="#fff8dc" stroke="#1c1c24" stroke-width="4" stroke-linejoin="round"/>'))
save("elements/fire.svg", icon("g", "#ffb347", "#c2260c",
    f'<path d="M64,22 C78,44 96,56 92,82 C89,102 76,110 64,110 C48,110 34,100 34,80 C34,62 46,54 50,40 C56,52 58,58 64,62 C68,50 66,36 64,22 Z" {W_} fill-opacity="1"/>'
    '<path d="M64,70 C72,80 78,88 74,98 C70,106 58,106 54,98 C50,88 58,82 64,70 Z" fill="#ffd23f"/>'))
save("elements/water.svg", icon("g", "#7fd3ff", "#0b5fa8",
    f'<path d="M64,18 C80,44 96,62 96,82 C96,100 82,112 64,112 C46,112 32,100 32,82 C32,62 48,44 64,18 Z" {W_}/>'
    '<path d="M48,82 C48,94 56,100 64,100" fill="none" stroke="#7fd3ff" stroke-width="6" stroke-linecap="round"/>'))
save("elements/lightning.svg", icon("g", "#fff27a", "#c99a00",
    f'<path d="M72,16 L36,72 H60 L50,112 L92,52 H68 L80,16 Z" fill="#fffbe0" stroke="#1c1c24" stroke-width="4" stroke-linejoin="round"/>'))
flake = "".join(f'<g transform="rotate({a} 64 64)"><path d="M64,22 V106 M64,34 L54,26 M64,34 L74,26 M64,94 L54,102 M64,94 L74,102" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/></g>' for a in (0, 60, 120))
save("elements/ice.svg", icon("g", "#e6fbff", "#4aa3d8", flake + '<circle cx="64" cy="64" r="8" fill="#ffffff"/>'))
save("elements/earth.svg", icon("g", "#d9b47a", "#6b4a1f",
    f'<path d="M18,96 L46,46 L60,66 L78,34 L110,96 Z" fill="#f0e2c4" stroke="#1c1c24" stroke-width="4" stroke-linejoin="round"/>'
    '<path d="M78,34 L70,52 L80,50 L86,46 Z" fill="#ffffff"/>'))
save("elements/mystic.svg", icon("g", "#d7a8ff", "#4b1a8c",
    '<path d="M70,22 C48,28 34,46 34,66 C34,90 52,106 76,106 C88,106 98,100 104,92 C98,94 92,96 86,96 C64,96 48,80 48,60 C48,42 58,28 70,22 Z" fill="#f6ecff" stroke="#1c1c24" stroke-width="4" stroke-linejoin="round"/>'
    f'<path d="{star(86, 50, 16, 5, 4, 0)}" fill="#ffffff"/>'))

# ========================= UI pieces =======================================
save("ui/tab.svg", svg(160, 120, "<defs>" + lin("t", [(0, "#4a3b6b"), (1, "#2a2140")]) + "</defs>"
    f'<path d="{rr(4, 4, 152, 112, 22)}" fill="url(#t)" stroke="#14101f" stroke-width="4"/>'
    f'<path d="{rr(10, 10, 140, 100, 17)}" fill="none" stroke="#7d6aa8" stroke-width="2"/>'))
save("ui/tab_selected.svg", svg(160, 120, "<defs>" + lin("t", [(0, "#ffe59a"), (0.5, "#f2b63c"), (1, "#c57d12")]) + "</defs>"
    f'<path d="{rr(4, 4, 152, 112, 22)}" fill="url(#t)" stroke="#5a3500" stroke-width="4"/>'
    f'<path d="{rr(10, 10, 140, 100, 17)}" fill="none" stroke="#fff6d0" stroke-width="3"/>'))
save("ui/panel.svg", svg(300, 300, "<defs>" + lin("p", [(0, "#2d2446"), (1, "#171226")]) + "</defs>"
    f'<path d="{rr(4, 4, 292, 292, 30)}" fill="url(#p)" stroke="#d19a2a" stroke-width="6"/>'
    f'<path d="{rr(14, 14, 272, 272, 22)}" fill="none" stroke="#5d4c8a" stroke-width="2"/>'))
save("ui/close.svg", svg(128, 128, "<defs>" + rad("c", [(0, "#ff8a7a"), (1, "#b3170a")], 0.35, 0.3, 0.8) + "</defs>"
    '<circle cx="64" cy="64" r="56" fill="url(#c)" stroke="#3a0500" stroke-width="6"/>'
    '<path d="M42,42 L86,86 M86,42 L42,86" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>'))
save("ui/cell_slot.svg", svg(200, 280, "<defs>" + lin("s", [(0, "#3b3156"), (1, "#221b35")]) + "</defs>"
    f'<path d="{rr(3, 3, 194, 274, 18)}" fill="url(#s)" stroke="#6c5a99" stroke-width="3"/>'
    f'<path d="{rr(12, 12, 176, 256, 12)}" fill="none" stroke="#4a3e6e" stroke-width="2" stroke-dasharray="8 6"/>'))
save("ui/badge.svg", svg(96, 96, "<defs>" + rad("b", [(0, "#ffe08a"), (1, "#c98512")], 0.35, 0.3, 0.8) + "</defs>"
    '<circle cx="48" cy="48" r="42" fill="url(#b)" stroke="#4a2a00" stroke-width="5"/>'))
save("ui/screen_bg.svg", svg(270, 480, "<defs>" + lin("bg", [(0, "#2b1f4a"), (0.6, "#1a1230"), (1, "#0e0a1c")]) +
    rad("v", [(0, "#6a4aa8", 0.35), (1, "#6a4aa8", 0)], 0.5, 0.25, 0.6) + "</defs>"
    '<rect x="0" y="0" width="270" height="480" fill="url(#bg)"/><rect x="0" y="0" width="270" height="480" fill="url(#v)"/>'
    + "".join(f'<path d="{star(x, y, 3, 1, 4, 0)}" fill="#ffffff" fill-opacity="0.35"/>' for x, y in
              [(20, 30), (240, 60), (130, 20), (60, 140), (210, 200), (30, 300), (250, 340), (150, 420), (90, 460), (200, 450)])))
save("ui/header.svg", svg(400, 80, "<defs>" + lin("h", [(0, "#5b3f9a"), (1, "#2f2154")]) + "</defs>"
    f'<path d="{rr(2, 2, 396, 76, 20)}" fill="url(#h)" stroke="#d19a2a" stroke-width="4"/>'))
save("ui/dim.svg", svg(8, 8, '<rect x="0" y="0" width="8" height="8" fill="#05030c" fill-opacity="0.78"/>'))
save("ui/list_bg.svg", svg(300, 300,
    f'<path d="{rr(2, 2, 296, 296, 16)}" fill="#120d22" fill-opacity="0.65" stroke="#5d4c8a" stroke-width="1.5"/>'))
save("ui/cell_inner.svg", svg(200, 256, "<defs>" + rad("ci", [(0, "#3d3163"), (1, "#1f1933")], 0.5, 0.4, 0.7) + "</defs>"
    f'<path d="{rr(0, 0, 200, 256, 10)}" fill="url(#ci)"/>'))
save("ui/badge.svg", svg(140, 80, "<defs>" + lin("b", [(0, "#ffe08a"), (1, "#c98512")]) + "</defs>"
    f'<path d="{rr(4, 4, 132, 72, 36)}" fill="url(#b)" stroke="#4a2a00" stroke-width="5"/>'))
