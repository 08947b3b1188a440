#!/usr/bin/env python3
"""Writes a small Ogg Vorbis voice for every "sound" of the sample event tables.

Voices of base-pack rows ship with the app (resources/sample/); voices of
voice-set rows belong to their content pack (resources/server/packs/<pack>/, zipped into
"<pack>.zip" for the download folder). Each voice is a soft tone whose length
follows its line, so that players see realistic durations. Existing files are
kept unless --force is given (the encoder picks a random stream serial, so a
rewrite changes the bytes). Needs sox with Ogg Vorbis support.
"""
import hashlib
import json
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def load(name):
    with open(os.path.join(ROOT, "json", name), encoding="utf-8") as f:
        return json.load(f)


def sound_file(name):
    return name if "." in name else name + ".ogg"


def main():
    force = "--force" in sys.argv[1:]
    master = load("relative_table.json")
    base_packs = {p["purchase_name"] for p in master["purchases"] if p.get("base_flag")}
    written = 0
    for chara in master["base_characters"]:
        for row in load(chara["event_file"])["イベントアクション"]:
            pack = row.get("セーブパック名", "")
            folder = ["sample"] if pack == "" or pack in base_packs else ["server", "packs", pack]
            for step in row["events"]:
                path = os.path.join(ROOT, *folder, sound_file(step["sound"]))
                if os.path.exists(path) and not force:
                    continue
                os.makedirs(os.path.dirname(path), exist_ok=True)
                seconds = min(1.6, max(0.4, 0.08 * len(step.get("voice_text", ""))))
                pitch = 330 + int(hashlib.sha1(step["sound"].encode()).hexdigest(), 16) % 400
                subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-C", "-1", path,
                                "synth", "%.2f" % seconds, "sine", str(pitch), "vol", "0.3",
                                "fade", "0.05", "%.2f" % seconds, "0.1"], check=True)
                written += 1
    print("wrote %d voice files" % written)


if __name__ == "__main__":
    main()
