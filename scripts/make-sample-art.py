#!/usr/bin/env python3
"""Draws the sample pictures of the app and writes them under resources/.

Runs every group of scripts/sample_art (see its GROUPS) with the standard library
only; the output is the same bytes on every run. Usage:

    scripts/make-sample-art.py            write every picture
    scripts/make-sample-art.py GROUP...   only those groups
    scripts/make-sample-art.py --list     print the files and sizes without writing
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sample_art  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "resources"))


def main(argv):
    listing = "--list" in argv
    groups = [a for a in argv if not a.startswith("--")] or sample_art.GROUPS
    total = 0
    count = 0
    for group in groups:
        module = importlib.import_module("sample_art." + group)
        for path, item in module.pictures():
            data = item if isinstance(item, bytes) else item.png()
            target = os.path.join(ROOT, path)
            if listing:
                print("%7d  %s" % (len(data), path))
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(data)
            total += len(data)
            count += 1
    print("%d files, %d bytes%s" % (count, total, "" if listing else " written under " + ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
