#!/usr/bin/env python3
"""Holds the source tree to its layers.

Every file belongs to the layer of the first prefix below that its path
starts with; each #include "..." it has must reach a file of its own layer or
of a layer its layer stands on (ALLOWED). Files of the test, fuzz and
benchmark trees reach any layer and are not checked.

    check-layers.py [ROOT]    prints every forbidden include, exits 1 if any
"""
import os
import re
import sys

# (path prefix, layer); the first match names a file's layer.
LAYER_OF_PREFIX = [
    ("include/", "public"),
    ("dsp/", "dsp"),
    ("format/", "format"),
    ("encoder/api/", "encoder/api"),
    ("encoder/mix/", "encoder/mix"),
    ("encoder/driver/", "encoder/driver"),
    ("encoder/input/", "encoder/input"),
    ("encoder/video/analysis/", "encoder/video/analysis"),
    ("encoder/video/bitstream/", "encoder/video/bitstream"),
    ("encoder/audio/", "encoder/audio"),
    ("encoder/container/", "encoder/container"),
    ("encoder/report/", "encoder/report"),
    ("encoder/platform/", "encoder/platform"),
    ("encoder/", "encoder"),
    ("decoder/", "decoder"),
    ("tools/", "tools"),
    ("shell/", "shell"),
    ("examples/", "examples"),
]

# The arrows: what each layer may include besides itself. The encoder's own
# layers only look down: the exported functions, the mixer and the frame
# driver on top, the analysis on the coding, everything on the file stream,
# the reports and the platform layer.
BELOW_THE_ENCODER = {"format", "dsp", "public"}
ALLOWED = {
    "public": set(),
    "dsp": set(),
    "format": {"dsp"},
    "encoder/api": BELOW_THE_ENCODER | {"encoder/driver", "encoder/input", "encoder/audio", "encoder/container",
                                        "encoder/report", "encoder/platform", "encoder/video/analysis",
                                        "encoder/video/bitstream"},
    "encoder/mix": BELOW_THE_ENCODER | {"encoder/audio", "encoder/container", "encoder/report", "encoder/platform"},
    "encoder/driver": BELOW_THE_ENCODER | {"encoder/video/analysis", "encoder/video/bitstream", "encoder/audio",
                                           "encoder/input", "encoder/container", "encoder/report",
                                           "encoder/platform"},
    "encoder/input": BELOW_THE_ENCODER | {"encoder/platform"},
    "encoder/video/analysis": BELOW_THE_ENCODER | {"encoder/video/bitstream", "encoder/platform"},
    "encoder/video/bitstream": BELOW_THE_ENCODER | {"encoder/platform"},
    "encoder/audio": BELOW_THE_ENCODER | {"encoder/container", "encoder/platform"},
    "encoder/container": BELOW_THE_ENCODER | {"encoder/platform"},
    "encoder/report": BELOW_THE_ENCODER,
    "encoder/platform": BELOW_THE_ENCODER,
    "encoder": BELOW_THE_ENCODER,
    "decoder": {"format", "dsp", "public"},
    "tools": {"format", "public"},
    "shell": set(),
    "examples": {"public"},
}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp")
SKIPPED_FOLDERS = {".git", "tests", "fuzz", "bench", "scripts", "cmake", "doc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    for prefix, layer in LAYER_OF_PREFIX:
        if path.startswith(prefix):
            return layer
    return None


def resolve(root, including, name):
    """The include's path from the root: as written, in include/, or beside the file."""
    for candidate in (name, "include/" + name, os.path.join(os.path.dirname(including), name)):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return name


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        subfolders[:] = [s for s in subfolders
                         if not (relative == "." and (s in SKIPPED_FOLDERS or s.startswith("build")))]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def forbidden_includes(root):
    for path in sorted(source_files(root)):
        layer = layer_of(path)
        if layer is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for name in INCLUDE.findall(text):
            target = resolve(root, path, name)
            target_layer = layer_of(target)
            if target_layer is None or target_layer == layer or target_layer in ALLOWED[layer]:
                continue
            yield "%s (%s) includes %s (%s): not an allowed arrow" % (path, layer, target, target_layer)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = list(forbidden_includes(root))
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) cross a forbidden arrow; the arrows are ALLOWED in %s" % (len(faults), __file__))
        return 1
    print("layers: every include follows an allowed arrow")
    return 0


if __name__ == "__main__":
    sys.exit(main())
