#!/usr/bin/env python3
"""Runs kb_checker on broken copies of the knowledge base and expects each to fail.

Each fixture in tests/kb/fixtures/*.json names a few edits to the knowledge
base (the shipped file) and the lines the checker must print for them:

  {"about": "...",
   "edits": [{"set": [path...], "value": ...}, {"delete": [path...]},
             {"rename": [path...], "to": "new key"}, {"text": ["old", "new"]},
             {"deepen": ["old", levels]}],
   "flags": ["--allow-pending"],          optional, default none; "{root}" in a
                                          flag is the repository root
   "strings": {"key": {"pt": "..."}},     optional edits of the interface strings,
                                          read where a flag says "{strings}"
   "status": 1,                           optional, expected exit status
   "expect": ["BREACH $.x: expected ..."],
   "absent": ["BREACH ..."]}              optional, lines that must not appear

A path is a list of member names and array indices. "text" edits the
serialised document (for faults no JSON value can hold); "deepen" wraps the
first occurrence of "old" in that many arrays (nesting too deep to write out). Every expected line
must be missing from the checker's output on the unedited document, so each
fixture proves that its edit is what the checker catches.

Usage: run_fixtures.py --checker PATH [--fixtures DIR] [--images DIR]
"""

import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def resolve(doc, path):
    node = doc
    for step in path[:-1]:
        node = node[step]
    return node, path[-1]


def apply(doc, edit):
    if "set" in edit:
        parent, key = resolve(doc, edit["set"])
        parent[key] = edit["value"]
    elif "delete" in edit:
        parent, key = resolve(doc, edit["delete"])
        del parent[key]
    elif "rename" in edit:
        parent, key = resolve(doc, edit["rename"])
        items = [(edit["to"] if k == key else k, v) for k, v in parent.items()]
        parent.clear()
        parent.update(items)
    elif "text" not in edit and "deepen" not in edit:
        raise ValueError(f"unknown edit {edit}")


def run(checker, text, images, flags, workdir):
    path = Path(workdir) / "kb.json"
    path.write_text(text, encoding="utf-8")
    proc = subprocess.run([checker, *flags, str(path), str(images)], capture_output=True, text=True)
    return proc.returncode, proc.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--fixtures", type=Path, default=ROOT / "tests/kb/fixtures")
    parser.add_argument("--images", type=Path, default=ROOT / "src/data/images")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        base_text = (ROOT / "src/data/knowledge-base.json").read_text(encoding="utf-8")
        base_outputs = {}
        failures = 0
        fixtures = sorted(args.fixtures.glob("*.json"))
        for fixture_path in fixtures:
            fixture = json.loads(fixture_path.read_text(encoding="utf-8"))
            # "{root}" in a flag stands for the repository root, so a fixture can name its files.
            flags = [f.replace("{root}", str(ROOT)) for f in fixture.get("flags", [])]
            shipped = [f.replace("{strings}", str(ROOT / "src/i18n/strings.json")) for f in flags]
            if tuple(flags) not in base_outputs:
                base_outputs[tuple(flags)] = set(run(args.checker, base_text, args.images, shipped, work)[1])
            base_lines = base_outputs[tuple(flags)]

            doc = json.loads(base_text)
            for edit in fixture["edits"]:
                apply(doc, edit)
            text = json.dumps(doc, indent=2, ensure_ascii=False) + "\n"
            for edit in fixture["edits"]:
                if "text" in edit:
                    old, new = edit["text"]
                    if old not in text:
                        raise ValueError(f"{fixture_path.name}: text {old!r} not in the document")
                    text = text.replace(old, new, 1)
                if "deepen" in edit:
                    old, levels = edit["deepen"]
                    if old not in text:
                        raise ValueError(f"{fixture_path.name}: text {old!r} not in the document")
                    text = text.replace(old, "[" * levels + old + "]" * levels, 1)

            # "strings" edits a copy of the interface strings that "{strings}" in a flag names; the
            # unedited run reads the shipped file there.
            if "strings" in fixture:
                strings = json.loads((ROOT / "src/i18n/strings.json").read_text(encoding="utf-8"))
                for key, texts in fixture["strings"].items():
                    strings.setdefault(key, {}).update(texts)
                edited = Path(work) / "strings.json"
                edited.write_text(json.dumps(strings, ensure_ascii=False), encoding="utf-8")
                flags = [f.replace("{strings}", str(edited)) for f in flags]
            status, lines = run(args.checker, text, args.images, flags, work)
            problems = []
            want_status = fixture.get("status", 1)
            if status != want_status:
                problems.append(f"exit status {status}, expected {want_status}")
            for line in fixture["expect"]:
                if line in base_lines:
                    problems.append(f"already printed for the unedited document: {line}")
                elif line not in lines:
                    problems.append(f"missing: {line}")
            for line in fixture.get("absent", []):
                if line in lines:
                    problems.append(f"unexpected: {line}")
            if problems:
                failures += 1
                print(f"FAIL {fixture_path.name}: {fixture['about']}")
                for p in problems:
                    print(f"  {p}")
                print("  checker said:\n    " + "\n    ".join(lines[-15:]))
            else:
                print(f"ok   {fixture_path.name}: {fixture['about']}")
        print(f"{len(fixtures) - failures}/{len(fixtures)} fixtures behave as expected")
        return 1 if failures or not fixtures else 0


if __name__ == "__main__":
    sys.exit(main())
