import zlib, struct, math, random, os, sys
OUT = sys.argv[1]
def png(path, w, h, px):
    raw = b"".join(b"\x00" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "wb").write(data)
def hsv(h):
    r, g, b = (max(0, min(1, abs((h * 6 + o) % 6 - 3) - 1)) for o in (0, 4, 2))
    return r, g, b
# rainbow: a hue ramp across
w, h = 256, 4
px = []
for y in range(h):
    for x in range(w):
        r, g, b = hsv(x / w)
        px += [int(r * 255), int(g * 255), int(b * 255), 255]
png(f"{OUT}/ramps/rainbow.png", w, h, px)
# smooth value noise, tileable
def value_noise(n, cells, seed):
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    out = []
    for y in range(n):
        for x in range(n):
            fx, fy = x * cells / n, y * cells / n
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a = grid[y0 % cells][x0 % cells]; b = grid[y0 % cells][(x0 + 1) % cells]
            c = grid[(y0 + 1) % cells][x0 % cells]; d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
            out.append((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
    return out
n = 128
a, b = value_noise(n, 8, 1), value_noise(n, 16, 2)
px = []
for i in range(n * n):
    v = int(min(0.99, 0.65 * a[i] + 0.35 * b[i]) * 255)   # stays below the shader's "plain white" test
    px += [v, v, v, 255]
png(f"{OUT}/ramps/noise.png", n, n, px)
# frost: crossing thin crystalline streaks on a dark field
rnd = random.Random(5)
img = [0.0] * (n * n)
for _ in range(40):
    x, y = rnd.uniform(0, n), rnd.uniform(0, n)
    ang = rnd.choice([0, 60, 120]) + rnd.uniform(-8, 8)
    length = rnd.uniform(10, 40)
    for t in range(int(length * 2)):
        px_ = int(x + math.cos(math.radians(ang)) * t / 2) % n
        py_ = int(y + math.sin(math.radians(ang)) * t / 2) % n
        img[py_ * n + px_] = min(1.0, img[py_ * n + px_] + 0.8)
        img[py_ * n + (px_ + 1) % n] = min(1.0, img[py_ * n + (px_ + 1) % n] + 0.3)
noise = value_noise(n, 16, 9)
px = []
for i in range(n * n):
    v = int(min(1.0, 0.25 * noise[i] + img[i]) * 250)
    px += [v, v, v, 255]
png(f"{OUT}/ramps/frost.png", n, n, px)
