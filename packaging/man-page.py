#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A manual page from a program's --help text with Debian's help2man, so the page says
what the program says and never goes stale.

    man-page.py PROGRAM LANG CHANGES OUT_GZ

LANG is en, de or zh: the help is asked for in that language (-lang=LANG, which only the
window program knows; the simulator speaks English). help2man knows only English section
headings without a locale of that language installed, so the German and Chinese pages get
theirs here, and their usage line becomes the synopsis as help2man does for "Usage:". The
page's date is that of the newest release in CHANGES, so the same tree gives the same page.
"""
import datetime
import gzip
import os
import re
import subprocess
import sys
import tempfile

NAMES = {
    "quandor": {
        "en": "display and operate devices over serial lines, UDP, TCP and MQTT",
        "de": "Geräte über serielle Leitungen, UDP, TCP und MQTT anzeigen und bedienen",
        "zh": "通过串口、UDP、TCP 和 MQTT 显示并操作设备",
    },
    "quandor-sim": {"en": "a device that speaks Quandor's command protocol, for trying it"},
}
SEE_ALSO = {"quandor": "quandor-sim", "quandor-sim": "quandor"}
HEADINGS = {
    "de": {"NAME": "BEZEICHNUNG", "SYNOPSIS": "ÜBERSICHT", "DESCRIPTION": "BESCHREIBUNG",
           '"SEE ALSO"': '"SIEHE AUCH"', "COPYRIGHT": "COPYRIGHT",
           "User Commands": "Benutzerbefehle"},
    "zh": {"NAME": "名称", "SYNOPSIS": "概述", "DESCRIPTION": "描述", '"SEE ALSO"': "参见",
           "COPYRIGHT": "版权", "User Commands": "用户命令"},
}
USAGE = {"de": "Aufruf:", "zh": "用法："}
LICENCE = {
    "en": "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.",
    "de": "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.",
    "zh": "许可证 GPLv3+：GNU GPL 第 3 版或更新版本 <https://gnu.org/licenses/gpl.html>。",
}


def newest_release_date(changes):
    for line in open(changes, encoding="utf-8"):
        fields = line.split()
        if len(fields) == 2 and not line.startswith(("#", "- ")):
            return datetime.date.fromisoformat(fields[1])
    sys.exit(f"{changes}: no release")


def localise(page, lang):
    if lang == "en":
        return page
    lines = page.split("\n")
    out = []
    for i, line in enumerate(lines):
        if line.startswith(".SH ") or line.startswith(".TH "):
            for en, local in HEADINGS[lang].items():
                line = line.replace(en, local)
        # help2man left the usage line in the description: make it the synopsis.
        m = re.match(re.escape(USAGE[lang]) + r"\s*(\S+)\s*(.*)$", line)
        if m and out and out[-1].startswith(".SH "):
            heading = out.pop()
            out += [f".SH {HEADINGS[lang]['SYNOPSIS']}", f".B {m.group(1)}", m.group(2), heading]
            continue
        out.append(line)
    return "\n".join(out)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    program, lang, changes, out_gz = sys.argv[1:]
    name = os.path.basename(program)
    version = subprocess.run([program, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[-1]
    help_option = "--help" if lang == "en" and name != "quandor" else f"-lang={lang} --help"
    with tempfile.NamedTemporaryFile("w", suffix=".h2m", encoding="utf-8") as include:
        # The name goes through the include file: help2man reads it as UTF-8 there.
        include.write(f"[NAME]\n{name} \\- {NAMES[name][lang]}\n")
        include.write(f"[SEE ALSO]\n.BR {SEE_ALSO[name]} (1)\n")
        include.write(f"[COPYRIGHT]\n{LICENCE[lang]}\n")
        include.flush()
        env = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
        date = newest_release_date(changes)
        env["SOURCE_DATE_EPOCH"] = str(int(datetime.datetime(
            date.year, date.month, date.day, 12, tzinfo=datetime.timezone.utc).timestamp()))
        page = subprocess.run(
            ["help2man", "--no-info", "--locale=C.UTF-8", f"--version-string={version}",
             f"--help-option={help_option}", f"--include={include.name}", program],
            capture_output=True, text=True, check=True, env=env).stdout
    with open(out_gz, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(localise(page, lang).encode("utf-8"))


if __name__ == "__main__":
    main()
