#!/usr/bin/env python3
"""Mutation run of the command-line tools on damaged and hostile inputs.

Writes small valid Y4M, BMP, AVI, WAV and Quarv files, makes a few hundred
damaged copies of each (flipped bytes, truncations, inserted and deleted
runs, length and size fields set to 0, 1, odd, huge and negative values,
appended garbage), and runs the tools of a sanitizer build on every copy:

    quarv COPY out.qvx /o                 (Y4M, BMP and AVI copies)
    quarvmix base.qvx COPY out.qvx /o     (WAV copies)
    qvxinfo COPY; qvxdec COPY o.y4m o.wav; quarvmix COPY - out.qvx /t1 /o   (Quarv copies;
                                          the mix must decode where the copy does)

and a few runs of each against a full disk (a file size limit). A run fails
the check when a tool crashes or a sanitizer reports, when an input changes,
when a tool says it succeeded but its output does not decode, or when a tool
that failed leaves its output or temporary file behind. Every failing copy is
kept in the corpus the CI replays (fuzz/corpus/tool_input with the kind byte
the replay target expects, fuzz/corpus/qvx_file for Quarv files).

    cmake -S . -B build-asan -DQUARV_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1
    cmake --build build-asan --target quarv quarvmix qvxdec qvxinfo
    python3 fuzz/mutate-tools.py build-asan [copies per kind, default 300] [seed]
"""
import hashlib
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

KIND_BYTE = {"y4m": 0, "avi": 1, "bmp": 2, "wav": 3}
INTERESTING = [0, 1, 3, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF]


def y4m_file(width=24, height=16, frames=4):
    out = bytearray(f"YUV4MPEG2 W{width} H{height} F25:1 Ip A1:1 C420jpeg\n".encode())
    chroma = ((width + 1) // 2) * ((height + 1) // 2)
    for f in range(frames):
        out += b"FRAME\n" + bytes((16 + (i + 3 * f) % 200) for i in range(width * height)) + bytes([120]) * (2 * chroma)
    return bytes(out)


def bmp_file(width=12, height=8, bits=24):
    row = (width * bits // 8 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            line += bytes([(x * 20) & 255, (y * 30) & 255, 100]) + (b"\xff" if bits == 32 else b"")
        pixels += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def wav_file(rate=22050, channels=2, bits=16, samples=4000):
    data = bytes((i * 7) & 255 for i in range(samples * channels * bits // 8))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(tag, payload):
    return tag + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) & 1 else b"")


def riff_list(kind, payload):
    return chunk(b"LIST", kind + payload)


def avi_file(width=16, height=8, frames=3):
    frame_bytes = width * height * 3
    avih = struct.pack("<IIIIIIIIIIIIII", 40000, 0, 0, 0x10, frames, 0, 2, 0, width, height, 0, 0, 0, 0)
    vstrh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, 25, 0, frames, frame_bytes,
                        0xFFFFFFFF, 0, 0, 0, width, height)
    vstrf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, frame_bytes, 0, 0, 0, 0)
    rate, samples = 11025, 1323
    astrh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"auds", b"\0\0\0\0", 0, 0, 0, 0, 1, rate, 0, samples, 2 * rate,
                        0xFFFFFFFF, 2, 0, 0, 0, 0)
    astrf = struct.pack("<HHIIHH", 1, 1, rate, 2 * rate, 2, 16)
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) +
                     riff_list(b"strl", chunk(b"strh", vstrh) + chunk(b"strf", vstrf)) +
                     riff_list(b"strl", chunk(b"strh", astrh) + chunk(b"strf", astrf)))
    movi = b""
    for f in range(frames):
        movi += chunk(b"00db", bytes(((i + 5 * f) * 3) & 255 for i in range(frame_bytes)))
        movi += chunk(b"01wb", bytes((i * 11) & 255 for i in range(2 * samples // frames)))
    body = b"AVI " + hdrl + riff_list(b"movi", movi)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def mutate(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        choice = rng.randrange(7)
        if not data:
            data += bytes(rng.randrange(256) for _ in range(rng.randint(1, 64)))
        elif choice == 0:
            for _ in range(rng.randint(1, 8)):
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        elif choice == 1:
            del data[rng.randrange(len(data)):]
        elif choice == 2:
            at = rng.randrange(len(data))
            del data[at:at + rng.randint(1, 32)]
        elif choice == 3:
            at = rng.randrange(len(data) + 1)
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 32)))
        elif choice in (4, 5) and len(data) >= 4:
            # A length or size field: 32-bit words early in the file are most of them.
            at = rng.randrange(min(len(data) - 3, 256))
            data[at:at + 4] = struct.pack("<I", rng.choice(INTERESTING) if choice == 4 else rng.randrange(1 << 32))
        else:
            data += bytes(rng.randrange(256) for _ in range(rng.randint(1, 4096)))
    return bytes(data)


class Runner:
    def __init__(self, build, work):
        self.tools = {t: os.path.join(build, "tools", t, t) for t in ("quarv", "quarvmix", "qvxdec", "qvxinfo")}
        self.work = work
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:exitcode=99",
                        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=98")
        self.findings = []

    def run(self, args, limit_kb=None):
        command = [self.tools[args[0]]] + args[1:]
        if limit_kb:
            command = ["sh", "-c", f"trap '' XFSZ; ulimit -f {limit_kb}; exec \"$@\"", "sh"] + command
        try:
            done = subprocess.run(command, cwd=self.work, env=self.env, capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            return None, "timed out"
        return done.returncode, done.stderr.decode(errors="replace")

    def decodes(self, name):
        code, _ = self.run(["qvxdec", name, "check.y4m"])
        check = os.path.join(self.work, "check.y4m")
        if os.path.exists(check):
            os.remove(check)
        return code == 0

    def crashed_or_changed(self, code, err, inputs):
        if code is None:
            return "the tool did not finish in 120 s"
        if code < 0 or code >= 98 or "Sanitizer" in err or "runtime error" in err:
            return f"crash or sanitizer report (exit {code}): {err[-400:]}"
        for name, digest in inputs.items():
            if file_digest(os.path.join(self.work, name)) != digest:
                return f"the input {name} changed"
        return None

    def output_problem(self, code, output):
        if code == 0 and not self.decodes(output):
            return f"exit 0 but {output} does not decode"
        if code != 0 and os.path.exists(os.path.join(self.work, output + ".tmp")):
            return f"exit {code} and {output}.tmp left behind"
        return None


def file_digest(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_case(runner, kind, data, base_qvx, limit_kb=None):
    """Runs the tools on one copy; returns a problem sentence or None."""
    work = runner.work
    for name in os.listdir(work):
        if name != "base.qvx":
            os.remove(os.path.join(work, name))
    name = "input." + kind
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)
    inputs = {name: file_digest(os.path.join(work, name)), "base.qvx": file_digest(base_qvx)}
    if kind in ("y4m", "bmp", "avi"):
        runs = [(["quarv", name, "out.qvx", "/o"], "out.qvx")]
    elif kind == "wav":
        runs = [(["quarvmix", "base.qvx", name, "out.qvx", "/o"], "out.qvx")]
    else:
        runs = [(["qvxinfo", name], None), (["qvxdec", name, "o.y4m", "o.wav"], "o.y4m"),
                (["quarvmix", name, "-", "out.qvx", "/t1", "/o"], "out.qvx")]
    input_decodes = True  # the mixer copies video records as they are: damaged in, damaged out
    for args, output in runs:
        code, err = runner.run(args, limit_kb)
        if args[0] == "qvxdec":
            input_decodes = code == 0
        problem = runner.crashed_or_changed(code, err, inputs)
        if not problem and output == "out.qvx" and (input_decodes or code != 0):
            problem = runner.output_problem(code, output)
        if not problem and output == "o.y4m" and code != 0:
            if any(os.path.exists(os.path.join(work, n)) for n in ("o.y4m", "o.wav")):
                problem = f"exit {code} and a partial output left behind"
        if problem:
            return f"{' '.join(args)}: {problem}"
    return None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-asan"
    copies = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261215)
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp(prefix="quarvmutate.")
    runner = Runner(os.path.abspath(build), work)
    with open(os.path.join(work, "seed.y4m"), "wb") as f:
        f.write(y4m_file())
    code, err = runner.run(["quarv", "seed.y4m", "base.qvx", "/o"])
    if code != 0:
        sys.exit(f"cannot make the Quarv seed: {err}")
    base = os.path.join(work, "base.qvx")
    with open(base, "rb") as f:
        qvx = f.read()
    seeds = {"y4m": [y4m_file()], "bmp": [bmp_file(), bmp_file(bits=32)], "avi": [avi_file()],
             "wav": [wav_file(), wav_file(rate=8000, channels=1, bits=8)], "qvx": [qvx]}
    counts = {}
    for kind, kind_seeds in seeds.items():
        failures = 0
        for seed in kind_seeds:
            problem = check_case(runner, kind, seed, base)
            if problem:
                sys.exit(f"the valid {kind} seed fails: {problem}")
        for i in range(copies):
            data = mutate(rng.choice(kind_seeds), rng)
            problem = check_case(runner, kind, data, base)
            if problem:
                failures += 1
                runner.findings.append((kind, data, problem))
                print(f"{kind} copy {i}: {problem}", flush=True)
        # A full disk: the file size limit stops the writes part way.
        for limit in (1, 4):
            problem = check_case(runner, kind, kind_seeds[0], base, limit_kb=limit)
            if problem:
                failures += 1
                runner.findings.append((kind, kind_seeds[0], "full disk: " + problem))
                print(f"{kind} full disk ({limit} KiB): {problem}", flush=True)
        counts[kind] = failures
        print(f"{kind}: {copies} damaged copies and 2 full-disk runs, {failures} failing", flush=True)
    for n, (kind, data, problem) in enumerate(runner.findings):
        if kind == "qvx":
            folder, content = os.path.join(repo, "fuzz", "corpus", "qvx_file"), data
        else:
            folder, content = os.path.join(repo, "fuzz", "corpus", "tool_input"), bytes([KIND_BYTE[kind]]) + data
        digest = hashlib.sha1(content).hexdigest()[:16]
        with open(os.path.join(folder, f"mutation-{kind}-{digest}"), "wb") as f:
            f.write(content)
    shutil.rmtree(work)
    print("failing copies per kind:", counts)
    sys.exit(1 if runner.findings else 0)


if __name__ == "__main__":
    main()
