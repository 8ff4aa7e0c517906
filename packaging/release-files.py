#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The package's changelog and the metainfo's releases from one list, packaging/changes, so
the two never tell different stories and a new version cannot ship without its entry.

    release-files.py CHANGES VERSION MAINTAINER CHANGELOG_GZ METAINFO_IN METAINFO_OUT

Writes CHANGELOG_GZ in Debian's changelog format, compressed as Debian wants it (best
compression, no name or time stamp in the gzip header), and METAINFO_OUT from METAINFO_IN
with the line holding "releases: packaging/changes" replaced by one <release> per release.
"""
import datetime
import gzip
import html
import sys


def read_releases(path):
    releases = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("- "):
            if not releases:
                sys.exit(f"{path}:{number}: a change before the first release line")
            releases[-1]["changes"].append(line[2:].strip())
            continue
        fields = line.split()
        try:
            date = datetime.date.fromisoformat(fields[1]) if len(fields) == 2 else None
        except ValueError:
            date = None
        if date is None:
            sys.exit(f"{path}:{number}: expected \"VERSION YYYY-MM-DD\" or \"- change\"")
        releases.append({"version": fields[0], "date": date, "changes": []})
    for r in releases:
        if not r["changes"]:
            sys.exit(f"{path}: release {r['version']} lists no change")
    return releases


def wrap(text, first, rest, width=79):
    """Debian's changelog keeps its lines under 80 columns."""
    lines, line = [], first
    for word in text.split():
        if len(line) + len(word) + 1 > width and line.strip() not in ("", "*"):
            lines.append(line.rstrip())
            line = rest
        line += word + " "
    lines.append(line.rstrip())
    return lines


def changelog(releases, maintainer):
    out = []
    for r in releases:
        out.append(f"quandor ({r['version']}) unstable; urgency=medium")
        out.append("")
        for change in r["changes"]:
            out.extend(wrap(change, "  * ", "    "))
        out.append("")
        stamp = datetime.datetime.combine(r["date"], datetime.time(12), datetime.timezone.utc)
        out.append(f" -- {maintainer}  {stamp.strftime('%a, %d %b %Y %H:%M:%S %z')}")
        out.append("")
    return "\n".join(out)


def releases_xml(releases, indent):
    out = []
    for r in releases:
        out.append(f'{indent}<release version="{r["version"]}" date="{r["date"].isoformat()}">')
        out.append(f"{indent}  <description>")
        out.append(f"{indent}    <ul>")
        for change in r["changes"]:
            out.append(f"{indent}      <li>{html.escape(change, quote=False)}</li>")
        out.append(f"{indent}    </ul>")
        out.append(f"{indent}  </description>")
        out.append(f"{indent}</release>")
    return "\n".join(out)


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    changes, version, maintainer, changelog_gz, metainfo_in, metainfo_out = sys.argv[1:]
    releases = read_releases(changes)
    if not releases or releases[0]["version"] != version:
        sys.exit(f"{changes}: the newest release must be {version}, the version being built")
    with open(changelog_gz, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(changelog(releases, maintainer).encode("utf-8"))
    lines = []
    for line in open(metainfo_in, encoding="utf-8"):
        if "releases: packaging/changes" in line:
            lines.append(releases_xml(releases, line[: len(line) - len(line.lstrip())]) + "\n")
        else:
            lines.append(line)
    with open(metainfo_out, "w", encoding="utf-8") as out:
        out.writelines(lines)


if __name__ == "__main__":
    main()
