#!/usr/bin/env python3
"""What the desktop and the package say about the game agrees with the game itself.

    metadata_test.py BINARY SOURCE_DIR

- the manual page documents exactly the options of --help, each with the same argument, and
  names the version that --version prints;
- the metainfo has one release entry per version of debian/changelog, with the same date, and
  the newest is the game's version;
- every screenshot the metainfo lists is one of docs/screenshots/, at the size given for it.
"""
import email.utils
import os
import re
import shlex
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

BINARY, SOURCE = sys.argv[1], sys.argv[2]
APP_ID = "example.tessaro.tessaro"
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def run(*args):
    return subprocess.run([BINARY, *args], capture_output=True, text=True, check=True).stdout


# --- --help: "  --script FILE         run ..." (continuation lines start with more spaces).
def help_options(text):
    options = {}
    for line in text.splitlines():
        m = re.match(r"^  (-\S+)(?: (\S+))?(?:\s{2,}|$)", line)
        if m:
            options[m.group(1)] = m.group(2)
    return options


# --- the manual page: the tag line after each .TP of its OPTIONS section.
def roff_text(line):
    """The text of one roff line: a font macro's arguments joined as it prints them."""
    macro, _, rest = line.partition(" ")
    words = shlex.split(rest.replace("\\", "\\\\"), posix=True) if rest else []
    if macro in (".B", ".I"):
        text = " ".join(words)
    elif macro in (".BI", ".BR", ".IB", ".IR", ".RB", ".RI"):
        text = "".join(words)  # the alternating macros join their arguments without a space
    else:
        text = line
    text = re.sub(r"\\f[BIRP]|\\f\(..|\\&", "", text)
    return text.replace("\\-", "-").replace("\\(aq", "'")


def man_options(text):
    lines = text.splitlines()
    try:
        start = lines.index(".SH OPTIONS")
    except ValueError:
        return None
    options = {}
    for i in range(start + 1, len(lines) - 1):
        if lines[i].startswith(".SH"):
            break
        if lines[i] == ".TP":
            tag = roff_text(lines[i + 1])
            for part in tag.split(", "):
                name, _, arg = part.strip().partition(" ")
                options[name] = arg or None
    return options


def man_version(text):
    m = re.search(r'^\.TH \S+ 6 \S+ "Tessaro (\S+)"', text, re.M)
    return m.group(1) if m else None


help_text = run("--help")
version = run("--version").split()[-1]
with open(os.path.join(SOURCE, "data/tessaro.6"), encoding="utf-8") as f:
    man = f.read()

in_help = help_options(help_text)
in_man = man_options(man)
check(len(in_help) > 0, "no options found in --help:\n" + help_text)
check(in_man is not None, "the manual page has no OPTIONS section")
if in_man is not None:
    # -h is --help's short form; the page may name it in --help's description or as a tag.
    in_man.pop("-h", None)
    for name, arg in sorted(in_help.items()):
        if name not in in_man:
            check(False, f"the manual page lacks {name}")
        else:
            check(in_man[name] == arg, f"{name} takes {arg!r} in --help but {in_man[name]!r} in the manual page")
    for name in sorted(set(in_man) - set(in_help)):
        check(False, f"the manual page documents {name}, which --help does not list")
check(man_version(man) == version, f"the manual page is of version {man_version(man)!r}, the game {version!r}")


# --- debian/changelog against the metainfo's releases.
def changelog_entries(path):
    entries, current = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^tessaro \(([^)]+)\) ", line)
            if m:
                current = m.group(1)
            m = re.match(r"^ -- .+?  (.+)$", line.rstrip("\n"))
            if m and current:
                day = email.utils.parsedate_to_datetime(m.group(1)).date().isoformat()
                entries.append((current, day))
                current = None
    return entries


changes = changelog_entries(os.path.join(SOURCE, "debian/changelog"))
metainfo_path = os.path.join(SOURCE, "data", APP_ID + ".metainfo.xml")
component = ET.parse(metainfo_path).getroot()
check(component.findtext("id") == APP_ID, f"the metainfo's id is {component.findtext('id')!r}, its file is named for {APP_ID}")
releases = [(r.get("version"), r.get("date")) for r in component.iter("release")]
check(bool(changes), "debian/changelog has no entries")
check(releases == changes, f"the metainfo's releases {releases} differ from debian/changelog's {changes}")
check(bool(releases) and releases[0][0] == version,
      f"the newest release in the metainfo is {releases[:1]}, the game is {version}")

# --- screenshots: the project's own, at their real sizes.
shots = os.path.join(SOURCE, "docs/screenshots")
images = list(component.iter("image"))
check(len(images) >= 2, f"the metainfo lists {len(images)} screenshots; a software centre wants two or more")
for image in images:
    url = (image.text or "").strip()
    name = url.rsplit("/", 1)[-1]
    path = os.path.join(shots, name)
    if not os.path.isfile(path):
        check(False, f"the screenshot {url} is not one of docs/screenshots/")
        continue
    with open(path, "rb") as f:
        w, h = struct.unpack(">II", f.read(24)[16:24])
    given = (int(image.get("width", 0)), int(image.get("height", 0)))
    check(given == (w, h), f"{name} is {w}x{h}, the metainfo says {given[0]}x{given[1]}")

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"metadata: the manual page has the {len(in_help)} options of --help; "
      f"{len(releases)} release(s) match debian/changelog; {len(images)} screenshots are the project's own")
