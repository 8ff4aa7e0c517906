#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as Debian's own checker and the software centres see it: built from
# build/ (already built), then lintian, appstreamcli and desktop-file-validate, each failing
# the check on any error or warning. What lintian says and we keep is in
# packaging/lintian-overrides, each override with its reason in a comment above it.
#
#   package-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
fail() {
    echo "package check: $*" >&2
    status=1
}

# An override without a reason would hide a warning for good without saying why.
awk '/^#/ { reason = 1; next }
     /^[[:space:]]*$/ { reason = 0; next }
     !reason { printf "packaging/lintian-overrides:%d: no reason in a comment above: %s\n", NR, $0; bad = 1 }
     { reason = 0 }
     END { exit bad }' packaging/lintian-overrides || status=1

rm -f "$build"/quandor_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || {
    cat "$build/cpack.log"
    fail "cpack could not build the package"
    exit 1
}
deb=$(ls "$build"/quandor_*.deb)
echo "== $deb"

# What the package must hold beside the programs.
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for want in /usr/share/doc/quandor/copyright /usr/share/doc/quandor/changelog.gz \
    /usr/share/man/man1/quandor.1.gz /usr/share/man/man1/quandor-sim.1.gz \
    /usr/share/man/de/man1/quandor.1.gz "/usr/share/metainfo/[a-z.]*.metainfo.xml" \
    /usr/share/applications/quandor.desktop; do
    grep -qx -- ".$want" <<<"$contents" || fail "$deb holds no $want"
done

echo "== lintian"
# Root is who runs make test here; lintian only advises against it.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2> >(grep -v "root privileges" >&2) ||
    fail "lintian reports an error or a warning that packaging/lintian-overrides does not explain"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$build"/packaging/*.metainfo.xml || fail "the metainfo is not valid"

echo "== desktop-file-validate"
desktop-file-validate resources/desktop/quandor.desktop || fail "the desktop entry is not valid"

[ $status -eq 0 ] && echo "The package passes lintian, appstreamcli and desktop-file-validate."
exit $status
