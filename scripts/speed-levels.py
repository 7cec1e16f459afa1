#!/usr/bin/env python3
"""The speed ladder's table and plot: every level of quarv --speed at the
side-by-side harness's three rates per clip.

    scripts/speed-levels.py measure --build BUILD --bench BENCH [--clips "pan640 pan1280"]
    scripts/speed-levels.py plot

measure encodes each clip (BENCH/clips/NAME.y4m, made by the harness's
make_clips) as the harness's wrapper does (look-ahead 8, one key frame, the
default peak, no sound), decodes it with qvxdec and meters it with the
harness's yuvcompare; it writes doc/speed_levels.csv and then plots. plot
remakes doc/speed_levels.png (luma PSNR against actual rate, one curve per
level) and the table in doc/speed_levels.md from the CSV. Only the standard
library is used: the PNG is drawn here, with a small font of its own.
"""
import argparse
import csv
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "doc")
CSV_PATH = os.path.join(DOC, "speed_levels.csv")
PNG_PATH = os.path.join(DOC, "speed_levels.png")
MD_PATH = os.path.join(DOC, "speed_levels.md")
LEVELS = [0, 1, 2, 3]
# The harness's target rates in kbit/s (run_peers.sh: RATES_SD, RATES_HD).
RATES = {"pan640": [500, 1500, 4000], "pan1280": [1250, 3750, 10000]}
FIELDS = ["clip", "level", "target_kbps", "actual_kbps", "enc_fps", "cpu_s", "psnr_y"]


def clip_info(bench, clip):
    with open(os.path.join(bench, "clips", clip + ".info")) as f:
        _, width, height, num, den, frames = f.read().split()
    return int(num), int(den), int(frames)


def run_timed(command):
    """Wall seconds and user + system CPU seconds of one command."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def luma_psnr(bench, reference, decoded):
    out = subprocess.run([os.path.join(bench, "yuvcompare"), "--no-ssim", reference, decoded],
                         check=True, capture_output=True, text=True).stdout
    for word in out.split():
        if word.startswith("psnr_y="):
            return float(word[len("psnr_y="):])
    sys.exit("yuvcompare gave no psnr_y: " + out)


def measure_one(args, work, clip, level, kbps):
    num, den, frames = clip_info(args.bench, clip)
    source = os.path.join(args.bench, "clips", clip + ".y4m")
    coded = os.path.join(work, "%s_%d_%d.qvx" % (clip, level, kbps))
    quarv = os.path.join(args.build, "tools", "quarv", "quarv")
    wall, cpu = run_timed([quarv, source, coded, "/d%d" % (kbps * 125), "/p8", "/l-1", "/o", "--speed",
                           str(level), "--quiet"])
    decoded = coded + ".y4m"
    subprocess.run([os.path.join(args.build, "tools", "qvxdec", "qvxdec"), coded, decoded], check=True,
                   stdout=subprocess.DEVNULL)
    seconds = frames * den / num
    row = {"clip": clip, "level": level, "target_kbps": kbps,
           "actual_kbps": round(os.path.getsize(coded) * 8 / seconds / 1000, 1),
           "enc_fps": round(frames / wall, 2), "cpu_s": round(cpu, 2),
           "psnr_y": luma_psnr(args.bench, source, decoded)}
    os.remove(decoded)
    os.remove(coded)
    print(row, flush=True)
    return row


def measure(args):
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for clip in args.clips.split():
            for kbps in RATES[clip]:
                for level in LEVELS:
                    rows.append(measure_one(args, work, clip, level, kbps))
    with open(CSV_PATH, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=FIELDS)
        writer.writeheader()
        writer.writerows(rows)


def read_rows():
    with open(CSV_PATH) as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for key in FIELDS[1:3]:
            r[key] = int(r[key])
        for key in FIELDS[3:]:
            r[key] = float(r[key])
    return rows


# --- the table -------------------------------------------------------------

TABLE_START = "<!-- table: made by scripts/speed-levels.py -->"
TABLE_END = "<!-- end of table -->"


def table(rows):
    lines = ["| clip @ target kbit/s | level | actual kbit/s | enc fps | CPU s | CPU speed-up | luma PSNR dB | "
             "PSNR change dB |", "|---|--:|--:|--:|--:|--:|--:|--:|"]
    base = {(r["clip"], r["target_kbps"]): r for r in rows if r["level"] == 0}
    for r in rows:
        b = base[(r["clip"], r["target_kbps"])]
        lines.append("| %s @ %d | %d | %.0f | %.1f | %.2f | %.2f | %.2f | %+.2f |" % (
            r["clip"], r["target_kbps"], r["level"], r["actual_kbps"], r["enc_fps"], r["cpu_s"],
            b["cpu_s"] / r["cpu_s"], r["psnr_y"], r["psnr_y"] - b["psnr_y"]))
    return "\n".join(lines)


def write_table(rows):
    with open(MD_PATH) as f:
        text = f.read()
    start = text.index(TABLE_START) + len(TABLE_START)
    end = text.index(TABLE_END)
    with open(MD_PATH, "w") as f:
        f.write(text[:start] + "\n" + table(rows) + "\n" + text[end:])


# --- the plot --------------------------------------------------------------

# 5x7 glyphs, one string of 7 rows of 5 bits each.
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    ".": "00000 00000 00000 00000 00000 01100 01100", "/": "00001 00010 00010 00100 01000 01000 10000",
    " ": "00000 00000 00000 00000 00000 00000 00000", "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000", "-": "00000 00000 00000 11111 00000 00000 00000",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "I": "01110 00100 00100 00100 00100 00100 01110",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "P": "11110 10001 10001 11110 10000 10000 10000", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "O": "01110 10001 10001 10001 10001 10001 01110",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001", "@": "01110 10001 10111 10101 10111 10000 01110",
}
COLOURS = [(20, 20, 20), (31, 119, 180), (44, 160, 44), (214, 39, 40)]
WHITE, GREY, BLACK = (255, 255, 255), (200, 200, 200), (0, 0, 0)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(WHITE * (width * height))

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 3 * (y * self.width + x)
            self.pixels[i:i + 3] = bytes(colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            for dx in range(thick):
                for dy in range(thick):
                    self.dot(x + dx - thick // 2, y + dy - thick // 2, colour)

    def text(self, x, y, words, colour=BLACK, scale=2):
        for c in words.upper():
            rows = FONT.get(c, FONT[" "]).split()
            for r, bits in enumerate(rows):
                for k, bit in enumerate(bits):
                    if bit == "1":
                        for dx in range(scale):
                            for dy in range(scale):
                                self.dot(x + k * scale + dx, y + r * scale + dy, colour)
            x += 6 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(self.pixels[3 * y * self.width:3 * (y + 1) * self.width])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def nice_ticks(low, high, count=5):
    span = high - low
    step = 10 ** len(str(int(span / count))) / 10 if span >= count else 0.5
    for factor in (1, 2, 5, 10):
        if span / (step * factor) <= count + 1:
            step *= factor
            break
    first = int(low / step) * step
    return [first + i * step for i in range(int((high - first) / step) + 2) if low <= first + i * step <= high]


def panel(canvas, left, top, width, height, clip, rows):
    mine = [r for r in rows if r["clip"] == clip]
    xs = [r["actual_kbps"] for r in mine]
    ys = [r["psnr_y"] for r in mine]
    x0, x1 = min(xs) * 0.9, max(xs) * 1.05
    y0, y1 = int(min(ys)) - 0.5, int(max(ys)) + 1.5

    def px(x):
        return round(left + (x - x0) / (x1 - x0) * width)

    def py(y):
        return round(top + height - (y - y0) / (y1 - y0) * height)

    for tick in nice_ticks(x0, x1):
        canvas.line(px(tick), top, px(tick), top + height, GREY)
        canvas.text(px(tick) - 15, top + height + 8, "%d" % tick)
    for tick in nice_ticks(y0, y1):
        canvas.line(left, py(tick), left + width, py(tick), GREY)
        canvas.text(left - 50, py(tick) - 7, "%.0f" % tick)
    canvas.line(left, top + height, left + width, top + height, BLACK)
    canvas.line(left, top, left, top + height, BLACK)
    canvas.text(left, top - 24, clip)
    canvas.text(left + width // 2 - 120, top + height + 32, "ACTUAL RATE (KBIT/S)")
    for level in LEVELS:
        points = sorted((r["actual_kbps"], r["psnr_y"]) for r in mine if r["level"] == level)
        colour = COLOURS[level % len(COLOURS)]
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            canvas.line(px(ax), py(ay), px(bx), py(by), colour, 2)
        for x, y in points:
            for d in range(-3, 4):
                canvas.line(px(x) - 3, py(y) + d, px(x) + 3, py(y) + d, colour)


def plot(rows):
    clips = [c for c in RATES if any(r["clip"] == c for r in rows)]
    canvas = Canvas(520 * len(clips) + 60, 460)
    canvas.text(20, 12, "LUMA PSNR (DB) OF QUARV --SPEED 0 TO 3")
    for i, clip in enumerate(clips):
        panel(canvas, 90 + 520 * i, 70, 420, 300, clip, rows)
    for level in LEVELS:
        x = 90 + 130 * level
        canvas.line(x, 436, x + 24, 436, COLOURS[level % len(COLOURS)], 3)
        canvas.text(x + 32, 429, "LEVEL %d" % level, COLOURS[level % len(COLOURS)])
    with open(PNG_PATH, "wb") as f:
        f.write(canvas.png())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["measure", "plot"])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--bench", help="the harness's folder, holding yuvcompare and clips/")
    parser.add_argument("--clips", default="pan640 pan1280")
    args = parser.parse_args()
    if args.mode == "measure":
        if not args.bench:
            sys.exit("measure needs --bench")
        measure(args)
    rows = read_rows()
    plot(rows)
    write_table(rows)


if __name__ == "__main__":
    main()
