#!/usr/bin/env bash
# Packs the build with `cpack -G DEB` and reads the package back: its control
# data (dependencies found by dpkg-shlibdeps, on top of the fonts and Qt's
# platform plugins), its contents, and the programs run from it.
# Usage: deb_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" = "qor16_2.0_$(dpkg --print-architecture).deb" ] ||
    fail "package file named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qor16 ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.0 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
maintainer=$(field Maintainer)
grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[a-z]+>$' <<<"$maintainer" || fail "Maintainer: $maintainer"
grep -q localhost <<<"$maintainer" && fail "Maintainer on localhost: $maintainer"
[ "$(field Section)" = devel ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# From the binaries' own libraries, as dpkg-shlibdeps finds them; then the fonts
# the pages are measured with and the platform plugins the window needs.
for package in libc6 libstdc++6 libcups2 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
    fonts-liberation2 qt6-qpa-plugins; do
    grep -qE "(^|, )${package//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -qE 'libqt6widgets6 \(>= [0-9]' <<<"$depends" || fail "no versioned library dependency: $depends"
# Every dependency is one this Debian has installed.
IFS=',' read -ra alternatives <<<"$depends"
for alternative in "${alternatives[@]}"; do
    met=0
    IFS='|' read -ra choices <<<"$alternative"
    for choice in "${choices[@]}"; do
        name=$(awk '{print $1}' <<<"$choice")
        dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && met=1
    done
    [ $met -eq 1 ] || fail "dependency not met on this system: $alternative"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./#/#' >"$work/contents"
for path in /usr/bin/qor16 /usr/bin/qor-print /usr/share/applications/qor16.desktop \
    /usr/share/icons/hicolor/scalable/apps/qor16.svg /usr/share/icons/hicolor/48x48/apps/qor16.png \
    /usr/share/icons/hicolor/128x128/apps/qor16.png /usr/share/man/man1/qor16.1.gz \
    /usr/share/man/man1/qor-print.1.gz /usr/share/qor16/qor-16.html /usr/share/doc/qor16/README.md \
    /usr/share/doc/qor16/copyright /usr/share/doc/qor16/changelog.Debian.gz \
    /usr/share/doc/qor16/examples/shop/SHOP.DPR /usr/share/mime/packages/qor16.xml; do
    grep -qx -- "$path" "$work/contents" || fail "the package lacks $path"
done
! grep -q "^$build\|/tmp/" "$work/contents" || fail "the package holds build paths"

dpkg-deb -x "$deb" "$work/root"
# The manual pages and the changelog compressed, the copyright machine-readable,
# the programs without their symbols.
for page in qor16 qor-print; do
    gzip -t "$work/root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
done
zcat "$work/root/usr/share/doc/qor16/changelog.Debian.gz" | head -1 | grep -q "^qor16 (2.0) " ||
    fail "the changelog's first line: $(zcat "$work/root/usr/share/doc/qor16/changelog.Debian.gz" | head -1)"
head -1 "$work/root/usr/share/doc/qor16/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
for program in qor16 qor-print; do
    file "$work/root/usr/bin/$program" | grep -q ", stripped" || fail "$program is not stripped"
done
# Debian's own checker finds no error.
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
    ! grep -q "^E: " "$work/lintian.txt" || fail "lintian reports errors: $(grep "^E: " "$work/lintian.txt")"
else
    fail "no lintian (scripts/setup --packages-only installs it)"
fi
entry="$work/root/usr/share/applications/qor16.desktop"
grep -qx 'Path=/usr/share/qor16' "$entry" || fail "the packaged entry: $(grep Path "$entry")"
grep -qx 'Exec="/usr/bin/qor16" %F' "$entry" || fail "the packaged entry: $(grep Exec "$entry")"
desktop-file-validate "$entry" || fail "the packaged entry is not valid"
[ "$("$work/root/usr/bin/qor-print" --version)" = "qor-print 2.0" ] || fail "the packaged qor-print does not run"
printf 'packed\r\n' >"$work/a.txt"
XDG_CONFIG_HOME="$work/config" "$work/root/usr/bin/qor-print" -o "$work/a.pdf" "$work/a.txt" 2>/dev/null ||
    fail "the packaged qor-print does not print"
pdftotext "$work/a.pdf" - 2>/dev/null | grep -q packed || fail "the packaged qor-print printed no text"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the package is complete"
