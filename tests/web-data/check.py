#!/usr/bin/python3
# Checks scripts/web-data: it runs the script into a temporary folder, then checks the result
# against the content found here by other means than the script's (the raw text of the files):
# every emoji picture renders through SDL_ttf from the subset exactly as from the system font,
# every character of the texts is in both DejaVu subsets, nothing but authoring files is left
# out, the output is the same twice, bad folders and missing fonts are refused, and the whole
# folder fits its share of the web build's download. Prints the sizes.
#
#   tests/web-data/check.py            (needs python3-fonttools, libsdl2-ttf-2.0-0 and the fonts)
import ctypes
import gzip
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

REPO = Path(__file__).resolve().parents[2]
SCRIPT = REPO / "scripts/web-data"
CONTENT = REPO / "content"
# The preloaded files' share of the 5 MB the web build may weigh compressed; the rest is the
# program (wasm and JavaScript) and the page.
DATA_BUDGET = 1024 * 1024
EMOJI_STRIKE = 109  # kEmojiStrikeSize
CONTROLS = {0x200D, 0xFE0E, 0xFE0F}

results = []


def case(name):
    def run(fn):
        try:
            fn()
            results.append((name, None))
            print(f"ok    {name}")
        except AssertionError as e:
            results.append((name, str(e)))
            print(f"FAIL  {name}: {e}")
        return fn

    return run


def web_data(outdir, *extra, python=()):
    return subprocess.run([*python, str(SCRIPT), *extra, str(outdir)], capture_output=True, text=True)


def font_paths():
    text = (REPO / "src/platform/render/sdl_assets.h").read_text()
    return {k: v for k, v in re.findall(r'(kFont\w+) = "([^"]+)"', text)}


def gz(data):
    return len(gzip.compress(data, 9, mtime=0))


def tar_gz(folder):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode="w") as tar:
        for p in sorted(folder.rglob("*")):
            tar.add(p, arcname=str(p.relative_to(folder)), recursive=False)
    return gz(buf.getvalue())


# ---- what the content uses, read from the raw text ------------------------------------------------


def unescape_json(s):
    return json.loads('"' + s + '"')


def code_point_form(rest):
    return "".join(chr(int(h, 16)) for h in re.findall(r"[Uu]\+([0-9A-Fa-f]{1,6})", rest))


def emoji_names(text, unescape):
    """Every "emoji:..." string literal of a file's text, as the glyphs it draws."""
    found = []
    for m in re.finditer(r'(?<!\\)"emoji:((?:[^"\\\n]|\\.)+)"', text):
        rest = unescape(m.group(1))
        found.append(code_point_form(rest) if rest[:2] in ("U+", "u+") else rest)
    return found


def uses():
    emoji, chars = set(), set()
    for path in CONTENT.rglob("*.json"):
        text = path.read_text(encoding="utf-8")
        emoji.update(emoji_names(text, unescape_json))
        plain = re.sub(r'(?<!\\)"emoji:(?:[^"\\\n]|\\.)*"', '""', text)
        plain = re.sub(r"(\\u[0-9a-fA-F]{4})+", lambda m: unescape_json(m.group(0)), plain)
        chars.update(c for c in plain if ord(c) > 0x7E)
    for path in list((REPO / "src").rglob("*.cpp")) + list((REPO / "app").rglob("*.cpp")):
        for line in path.read_text(encoding="utf-8").splitlines():
            if line.lstrip().startswith("//"):
                continue
            emoji.update(emoji_names(line, lambda s: s))
            for lit in re.findall(r'"((?:[^"\\]|\\.)*)"', line):
                if lit.startswith("emoji:"):
                    continue
                raw = re.sub(rb"\\x([0-9a-fA-F]{2})", lambda m: bytes([int(m.group(1), 16)]), lit.encode())
                chars.update(c for c in raw.decode("utf-8", "replace") if ord(c) > 0x7E and c != "\ufffd")
    chars.update(chr(c) for c in range(0x20, 0x7F))
    return emoji, chars


# ---- SDL_ttf, the library the game draws with ------------------------------------------------------


class Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int), ("h", ctypes.c_int),
                ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


class Color(ctypes.Structure):
    _fields_ = [("r", ctypes.c_uint8), ("g", ctypes.c_uint8), ("b", ctypes.c_uint8), ("a", ctypes.c_uint8)]


class Ttf:
    def __init__(self):
        self.sdl = ctypes.CDLL("libSDL2-2.0.so.0")
        self.lib = ctypes.CDLL("libSDL2_ttf-2.0.so.0")
        self.lib.TTF_OpenFont.restype = ctypes.c_void_p
        self.lib.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
        self.lib.TTF_RenderUTF8_Blended.restype = ctypes.POINTER(Surface)
        self.lib.TTF_RenderUTF8_Blended.argtypes = [ctypes.c_void_p, ctypes.c_char_p, Color]
        self.sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(Surface)]
        assert self.lib.TTF_Init() == 0, "TTF_Init failed"
        self.fonts = {}  # kept open for the run, as the game keeps them

    def render(self, font_path, size, text):
        """(width, height, pixels) of the text as the game renders a picture or a label."""
        key = (str(font_path), size)
        if key not in self.fonts:
            self.fonts[key] = self.lib.TTF_OpenFont(key[0].encode(), size)
        font = self.fonts[key]
        assert font, f"SDL_ttf cannot open {font_path}"
        s = self.lib.TTF_RenderUTF8_Blended(font, text.encode(), Color(255, 255, 255, 255))
        assert s, f"SDL_ttf cannot render {text!r} from {font_path}"
        out = (s.contents.w, s.contents.h, ctypes.string_at(s.contents.pixels, s.contents.pitch * s.contents.h))
        self.sdl.SDL_FreeSurface(s)
        return out


# ---- the checks ---------------------------------------------------------------------------------------

FONTS = font_paths()
tmp = Path(tempfile.mkdtemp(prefix="web-data-check-"))
out = tmp / "out"
first = web_data(out)
print(first.stdout + first.stderr, end="")
if first.returncode != 0:
    print("FAIL  web-data could not make its folder")
    print("0 passed, 1 failed")
    sys.exit(1)
EMOJI, CHARS = uses()
emoji_font = out / FONTS["kFontEmoji"].lstrip("/")


@case("FontsLieWhereTheGameOpensThem")
def _():
    for key in ("kFontRegular", "kFontBold", "kFontEmoji"):
        assert (out / FONTS[key].lstrip("/")).is_file(), f"no {FONTS[key]} under the output"
    extra = [p for p in out.iterdir() if p.name not in ("content", "usr")]
    assert not extra, f"unexpected files at the top: {extra}"


@case("EveryEmojiOfTheContentIsInTheSubset")
def _():
    assert len(EMOJI) > 20, f"found only {len(EMOJI)} emoji pictures: is the scan still reading the content?"
    cmap = TTFont(emoji_font).getBestCmap()
    missing = sorted(e for e in EMOJI for c in e if ord(c) not in CONTROLS and ord(c) not in cmap)
    assert not missing, f"missing from the emoji subset: {missing}"


@case("EveryEmojiRendersAsFromTheSystemFont")
def _():
    ttf = Ttf()
    differ = []
    for e in sorted(EMOJI):
        w, h, px = ttf.render(emoji_font, EMOJI_STRIKE, e)
        assert w > 0 and px.count(0) < len(px), f"{e!r} renders empty from the subset"
        if (w, h, px) != ttf.render(FONTS["kFontEmoji"], EMOJI_STRIKE, e):
            differ.append(e)
    assert not differ, f"rendered differently from the subset: {differ}"


@case("EmojiSubsetKeepsItsColourStrike")
def _():
    f = TTFont(emoji_font)
    assert "CBDT" in f and "CBLC" in f, "CBDT/CBLC tables are gone"
    sizes = [s.bitmapSizeTable.ppemY for s in f["CBLC"].strikes]
    assert sizes == [EMOJI_STRIKE], f"strikes {sizes}, want [{EMOJI_STRIKE}]"


@case("EveryTextCharacterIsInBothDejaVuSubsets")
def _():
    assert "★" in CHARS and "…" in CHARS, "the scan no longer sees the content's symbols"
    for key in ("kFontRegular", "kFontBold"):
        system = TTFont(FONTS[key]).getBestCmap()
        cmap = TTFont(out / FONTS[key].lstrip("/")).getBestCmap()
        missing = sorted(c for c in CHARS if ord(c) in system and ord(c) not in cmap)
        assert not missing, f"{key} subset lacks {missing}"
        lacking = sorted(c for c in CHARS if ord(c) not in system)
        assert not lacking, f"the texts use characters DejaVu cannot draw: {lacking}"


@case("TextSubsetsRenderLikeTheSystemFonts")
def _():
    ttf = Ttf()
    line = "".join(sorted(CHARS - {" "}))[:120]
    for key in ("kFontRegular", "kFontBold"):
        w, h, px = ttf.render(out / FONTS[key].lstrip("/"), 32, line)
        sw, sh, _ = ttf.render(FONTS[key], 32, line)
        # Without hinting the outlines round differently by a pixel; the advances are the font's own.
        assert h == sh and abs(w - sw) <= len(line) // 10, f"{key}: {w}x{h}, system font {sw}x{sh}"
        assert px.count(0) < len(px), f"{key}: the subset renders nothing"


@case("ShipsEveryRunTimeFileAndNoAuthoringFile")
def _():
    shipped = {p.relative_to(out / "content") for p in (out / "content").rglob("*") if p.is_file()}
    authoring = sorted(str(p) for p in shipped
                       if p.parts[:2] == ("art", "source") or p.name.startswith("README") or p.suffix in (".md", ".py"))
    assert not authoring, f"authoring files shipped: {authoring}"
    for folder in ("scenes", "templates", "styles", "graphs", "catalogue", "packs", "trading", "ads", "anim",
                   "materials", "shaders", "art", "scripts"):
        want = {p.relative_to(CONTENT) for p in (CONTENT / folder).rglob("*") if p.is_file()}
        want = {p for p in want if p.parts[:2] != ("art", "source") and not p.name.startswith("README")}
        assert want, f"content/{folder} is empty here"
        lost = sorted(str(p) for p in want - shipped)
        assert not lost, f"left out: {lost}"
        changed = sorted(str(p) for p in want if (CONTENT / p).read_bytes() != (out / "content" / p).read_bytes())
        assert not changed, f"copied with other bytes: {changed}"


@case("SameInputGivesTheSameBytes")
def _():
    again = tmp / "again"
    r = web_data(again)
    assert r.returncode == 0, r.stderr
    r = web_data(out)  # and over its own earlier output
    assert r.returncode == 0, f"refused its own output: {r.stderr}"

    def files(d):
        return {str(p.relative_to(d)): p.read_bytes() for p in d.rglob("*") if p.is_file()}

    a, b = files(out), files(again)
    assert a.keys() == b.keys(), f"different files: {sorted(a.keys() ^ b.keys())}"
    assert all(a[k] == b[k] for k in a), f"different bytes: {sorted(k for k in a if a[k] != b[k])}"


def planted_emoji_root():
    """A font root whose emoji font lacks the dragon the catalogue names."""
    root = tmp / "fonts-without-dragon"
    for key in ("kFontRegular", "kFontBold"):
        dest = root / FONTS[key].lstrip("/")
        dest.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(FONTS[key], dest)
    keep = sorted({ord(c) for e in EMOJI for c in e} - {0x1F409})
    f = TTFont(emoji_font)
    opts = subset.Options()
    opts.layout_features = ["*"]
    s = subset.Subsetter(opts)
    s.populate(unicodes=keep)
    s.subset(f)
    dest = root / FONTS["kFontEmoji"].lstrip("/")
    dest.parent.mkdir(parents=True, exist_ok=True)
    f.save(str(dest))
    return root


@case("RefusesWhatItCannotDoCleanly")
def _():
    foreign = tmp / "foreign"
    foreign.mkdir()
    (foreign / "notes.txt").write_text("mine")
    linked = tmp / "linked"
    linked.mkdir()
    elsewhere = tmp / "elsewhere"
    elsewhere.mkdir()
    (linked / "usr").symlink_to(elsewhere)
    cases = [
        # (name, output folder, extra arguments, interpreter, words the message must hold)
        ("a folder with a file of someone else's", foreign, [], [], "did not write"),
        ("a symbolic link out of the folder", linked, [], [], "symbolic link"),
        ("a folder inside the content", CONTENT / "web-out", [], [], "outside the repository's content"),
        ("no fonts", tmp / "nofonts", ["--font-root", str(tmp / "empty")], [], "fonts-dejavu-core"),
        ("an emoji the font lacks", tmp / "nodragon", ["--font-root", str(planted_emoji_root())], [], "U+1F409"),
        ("no fontTools", tmp / "nofonttools", [], ["/usr/bin/python3", "-S"], "python3-fonttools"),
    ]
    for name, folder, extra, python, words in cases:
        r = web_data(folder, *extra, python=python)
        if folder == CONTENT / "web-out" and folder.exists():
            shutil.rmtree(folder)  # leave the content as it was, then fail below
        assert r.returncode != 0, f"{name}: accepted"
        assert folder != CONTENT / "web-out" or "web-out" not in r.stdout, "wrote into the content folder"
        assert words in r.stderr, f"{name}: message {r.stderr!r} does not say {words!r}"
    assert (foreign / "notes.txt").read_text() == "mine" and list(foreign.iterdir()) == [foreign / "notes.txt"]
    assert not any(elsewhere.iterdir()), "wrote through the symbolic link"
    assert not (tmp / "nodragon").exists(), "wrote a folder despite the missing emoji"


@case("FitsItsShareOfTheDownload")
def _():
    rows = []
    for key in ("kFontRegular", "kFontBold", "kFontEmoji"):
        before, after = Path(FONTS[key]).read_bytes(), (out / FONTS[key].lstrip("/")).read_bytes()
        rows.append((Path(FONTS[key]).name, len(before), gz(before), len(after), gz(after)))
    print(f"      {'file':<22}{'raw before':>12}{'gz before':>12}{'raw after':>12}{'gz after':>12}")
    for r in rows:
        print(f"      {r[0]:<22}{r[1]:>12}{r[2]:>12}{r[3]:>12}{r[4]:>12}")
    content_raw = sum(p.stat().st_size for p in (out / "content").rglob("*") if p.is_file())
    total_raw = sum(p.stat().st_size for p in out.rglob("*") if p.is_file())
    total_gz = tar_gz(out)
    print(f"      content: {content_raw} raw, {tar_gz(out / 'content')} as tar.gz")
    print(f"      all of it: {total_raw} raw, {total_gz} as tar.gz (budget {DATA_BUDGET})")
    assert total_gz <= DATA_BUDGET, f"{total_gz} bytes compressed, over the budget of {DATA_BUDGET}"


shutil.rmtree(tmp, ignore_errors=True)
failed = [r for r in results if r[1]]
print(f"{len(results) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
