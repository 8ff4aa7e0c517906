#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file we write carries its licence in a line of its own at the top, so a file taken
# out of the tree still says under which terms it may be used.
#
#   spdx-headers.sh --check   list the files without the line; fails if there is one
#   spdx-headers.sh --fix     add the line, in the file's comment syntax, where it is missing
#
# Files are those git knows or would add (tracked, or new and not ignored). A kind of file
# that is in neither table below fails the check too: add it to one of them.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly ID="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment syntax of a file, "skip" for data with no room for a comment (the package's
# copyright file, packaging/copyright, gives their licence), or "" for an unknown kind.
syntax_of() {
    case "$1" in
    *.png | *.md | LICENSE | fuzz/corpus/* | examples/*.qndr) echo skip ;;
    packaging/copyright) echo skip ;; # names every file's licence in its own format
    *.cpp | *.h) echo slash ;;
    *.py | *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | Makefile | .ci/run) echo hash ;;
    *.supp | *.desktop | *.po | .gitignore | .clang-format) echo hash ;;
    packaging/changes | packaging/lintian-overrides) echo hash ;;
    *.xml | *.qrc | *.svg) echo xml ;;
    *) echo "" ;;
    esac
}

line_for() {
    case "$1" in
    slash) echo "// $ID" ;;
    hash) echo "# $ID" ;;
    xml) echo "<!-- $ID -->" ;;
    esac
}

# The line may stand after a shebang or an XML declaration, so within the first three.
has_line() {
    head -n 3 -- "$1" | grep -q "SPDX-License-Identifier:"
}

# Inserts the line at the top, or after the first line when that is a shebang or an XML
# declaration, which must stay first.
add_line() {
    local file=$1 text=$2 tmp
    tmp=$(mktemp)
    if head -n 1 -- "$file" | grep -qE '^(#!|<\?xml)'; then
        { head -n 1 -- "$file"; echo "$text"; tail -n +2 -- "$file"; } >"$tmp"
    else
        { echo "$text"; cat -- "$file"; } >"$tmp"
    fi
    cat "$tmp" >"$file" # keeps the file's mode (scripts stay executable)
    rm -f "$tmp"
}

# The whole run is one function, read before it starts: --fix may change this very file.
main() {
    mode=${1:-}
    if [ "$mode" != --check ] && [ "$mode" != --fix ]; then
        echo "usage: $0 --check | --fix" >&2
        exit 2
    fi

    missing=()
    unknown=()
    while IFS= read -r -d '' file; do
        [ -f "$file" ] || continue # deleted in the work tree
        kind=$(syntax_of "$file")
        case "$kind" in
        skip) continue ;;
        "") unknown+=("$file") ;;
        *)
            has_line "$file" && continue
            if [ "$mode" = --fix ]; then
                add_line "$file" "$(line_for "$kind")"
                echo "added: $file"
            else
                missing+=("$file")
            fi
            ;;
        esac
    done < <(git ls-files -z --cached --others --exclude-standard)

    status=0
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Files without the line \"$ID\" at the top (tools/spdx-headers.sh --fix adds it):"
        printf '  %s\n' "${missing[@]}"
        status=1
    fi
    if [ ${#unknown[@]} -gt 0 ]; then
        echo "Files of a kind tools/spdx-headers.sh does not know (add it to its table of"
        echo "comment syntaxes, or to the kinds skipped when the file has no room for a comment):"
        printf '  %s\n' "${unknown[@]}"
        status=1
    fi
    [ $status -eq 0 ] && [ "$mode" = --check ] && echo "Every source file carries its licence line."
    exit $status
}

main "$@"
