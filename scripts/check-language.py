#!/usr/bin/env python3
"""Checks the language files in resources/Language.

Every .lan file must be UTF-8 without a byte-order mark, end every line with CR LF, hold the
sections [Strings] and [HelpFiles], keep its [Strings] keys unique and sorted by code (numeric
value; a five-digit key such as 70008 sits beside 0070007), keep every text non-empty, without
surrounding blanks and at most 253 characters long, and name an existing help document under
key 001 of [HelpFiles]. All language files must hold the same keys, and every code the program
asks for must be present.

Usage: scripts/check-language.py [repository root]     (exit status 1 on any fault)
"""
import pathlib
import re
import sys

TEXT_LIMIT = 253


def code_range(prefix, first, last, width):
    return [prefix + str(n).zfill(width) for n in range(first, last + 1)]


# Codes the program looks up by their literal value.
LITERAL_CODES = """
0010003 0010004 0010005 0010006 0020004
0030000 0030001 0030002 0030005 0030006 0030007 0030010 0030011
0040000 0040017 0040018 0040019 0040020 0040021 0040023 0040024 0040025 0040026 0040027 0040028
0040030 0040032 0040033 0040034 0040037 0040042 0040043 0040047 0040048 0040049 0040050 0040051
0040052 0040053 0040054 0040055 0040056
0050012 0050016 0050017 0050018 0050019 0050020 0050021 0050022 0050023 0050024 0050025 0050026
0050027 0050030 0050033 0050034 0050035 0050037 0050038 0050039 0050040 0050041
0060001 0060002
0070002 0070003 0070005 0070006 0070007 0070009 0070010 0070011 0070012 0070013 0070014 0070015
0070016 0070017 0070019
0080005 0080006 0080007 0080008 0080009 0080011
0090005 0090008 0090009 0090010 0090011 0090012 0090015 0090017 0090018 0090019
0110012 0110013 0110014 0110015 0110016 0110017 0110018 0110019 0110020 0110021 0110022 0110024
0110025 0110026 0110027 0110028 0110029 0110031 0110032
0130007 0130008 0130009 0130010 0130011 0130012 0130013 0130014
0140013 0140014 0140018 0140019 0140020 0140021 0140022 0140023 0140024 0140025 0140026 0140029
0140030 0140031 0140032 0140033 0140034 0140035 0140036 0140037 0140038 0140039
0150001 0150006 0150007
0160007 0160008 0160009 0160010
0170005 0170010 0170011
0180002 0180007 0180008 0180009 0180010 0180011 0180012 0180013 0180014
0190002 0190003 0190013 0190014 0190091 0190092
9011009 9011010 9011011 9011014 9011015 9011016 9011017 9011018 9012001
9019001
70008 50014
""".split()

# Codes built at run time: Din configuration descriptions, weekday names, and the list entries
# of the Panel extra parameters (sensor delay, pause after playback, plays per detection).
BUILT_CODES = (code_range("010000", 1, 4, 1) + code_range("014000", 1, 7, 1)
               + code_range("01900", 15, 90, 2))

# Window captions (item 0000) of the screens of groups 001 to 019.
CAPTION_CODES = [str(group).zfill(3) + "0000" for group in range(1, 20)]

# Control captions by Tag, per screen group.
TAG_CODES = {
    "001": "1 2",                                                  # type choice
    "002": "1 2 3 4",                                              # main menu
    "003": "1 3 4",                                                # project name
    "005": "5 6 7 8 9 13 15 16 28 29 31 36 42 43 44",              # playlist editor
    "006": "3 4 5 6 7",                                            # memory card selection
    "008": "1 2 3 4 5",                                            # load project
    "009": "1 2 3 4 6 13 14",                                      # configuration
    "010": "2 3 4 5 6 7 8 9",                                      # Din configuration
    "011": "1 2 3 4 5 6 7 8 9 10 11 23 30 33 34",                  # serial port
    "012": "0 1 2 3 4",                                            # save dialog
    "013": "1 2 3 4 5 6",                                          # Replay mode
    "014": "8 9 10 11 15 16 17 23 27 28 38 40",                    # schedule editor
    "015": "1 2 3 4 5",                                            # playlist name
    "016": "1 2 3 4 5 6",                                          # Panel mode
    "017": "1 2 3 6 7 8 9 10",                                     # fade times
    "018": "1 3 4 5 6",                                            # manual copy
    "019": "1 4 5 6 7 8 9 10 11 12 93",                            # Panel extra parameters
}


def required_codes():
    codes = set(LITERAL_CODES) | set(BUILT_CODES) | set(CAPTION_CODES)
    for group, tags in TAG_CODES.items():
        codes.update(group + tag.zfill(4) for tag in tags.split())
    return codes


def check_file(path, help_folder):
    faults = []
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        faults.append("starts with a byte-order mark")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"not valid UTF-8: {error}"], {}
    text = text.removeprefix("\ufeff")
    if not text.endswith("\r\n"):
        faults.append("the last line does not end with CR LF")
    if re.search(r"(?<!\r)\n|\r(?!\n)", text):
        faults.append("a line does not end with CR LF")

    sections = {}
    current = None
    for number, line in enumerate(re.split(r"\r\n|\r|\n", text.rstrip("\r\n")), start=1):
        stripped = line.strip()
        if not stripped or stripped.startswith(";"):
            continue
        if stripped.startswith("[") and stripped.endswith("]"):
            current = stripped[1:-1].strip().lower()
            if current in sections:
                faults.append(f"line {number}: section [{current}] appears twice")
            sections.setdefault(current, [])
            continue
        if current is None or "=" not in line:
            faults.append(f"line {number}: not an entry of a section: {line!r}")
            continue
        key, value = line.split("=", 1)
        sections[current].append((number, key, value))

    strings = sections.get("strings")
    if strings is None:
        faults.append("no [Strings] section")
        strings = []
    texts = {}
    previous = None
    for number, key, value in strings:
        if not re.fullmatch(r"\d{5,7}", key):
            faults.append(f"line {number}: key {key!r} is not a code of five to seven digits")
            continue
        if key in texts:
            faults.append(f"line {number}: key {key} appears twice")
        order = (int(key), len(key))
        if previous is not None and order <= previous:
            faults.append(f"line {number}: key {key} is out of order")
        previous = order
        if not value.strip():
            faults.append(f"line {number}: key {key} has an empty text")
        elif value != value.strip():
            faults.append(f"line {number}: key {key} has blanks around its text")
        if len(value) > TEXT_LIMIT:
            faults.append(f"line {number}: key {key} has {len(value)} characters (at most {TEXT_LIMIT})")
        texts[key] = value

    help_entries = {key.strip(): value.strip() for _, key, value in sections.get("helpfiles", [])}
    help_name = help_entries.get("001", "")
    if not help_name:
        faults.append("no help document under key 001 of [HelpFiles]")
    elif "/" in help_name or "\\" in help_name or help_name in (".", ".."):
        faults.append(f"help document {help_name!r} is not a plain file name")
    elif not (help_folder / help_name).is_file():
        faults.append(f"help document {help_name} is missing from {help_folder}")
    return faults, texts


def listing(codes, limit=20):
    ordered = sorted(codes, key=lambda c: (int(c), len(c)) if c.isdigit() else (-1, 0))
    return " ".join(ordered[:limit]) + (f" ... ({len(ordered)} in all)" if len(ordered) > limit else "")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    language_folder = root / "resources" / "Language"
    help_folder = root / "resources" / "Help"
    files = sorted(language_folder.glob("*.lan"))
    if not files:
        print(f"no .lan file in {language_folder}")
        return 1

    ok = True
    key_sets = {}
    required = required_codes()
    for path in files:
        faults, texts = check_file(path, help_folder)
        missing = required - texts.keys()
        if missing:
            faults.append("missing codes: " + listing(missing))
        for fault in faults:
            print(f"{path.name}: {fault}")
        ok = ok and not faults
        key_sets[path.name] = set(texts)

    reference_name, reference = next(iter(key_sets.items()))
    for name, keys in key_sets.items():
        if keys != reference:
            ok = False
            print(f"{name}: keys differ from {reference_name}: "
                  f"only here {listing(keys - reference)}; only there {listing(reference - keys)}")

    if ok:
        print(f"{len(files)} language files, {len(reference)} codes each: OK")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
