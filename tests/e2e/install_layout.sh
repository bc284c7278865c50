#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there as a
# desktop user meets it: programs, menu entry, icons, manual pages, the help
# document that Help opens, README and examples; and that a first start from
# the menu entry's folder records that folder as the help directory.
# Usage: install_layout.sh BUILD_DIR QOR_PRINT
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix dir"  # a blank in the prefix must survive the desktop entry
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for program in qor16 qor-print; do
    [ -x "$prefix/bin/$program" ] || fail "no program bin/$program"
done

entry="$prefix/share/applications/qor16.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "desktop-file-validate fails"
    [ ! -s "$work/validate" ] || fail "desktop-file-validate: $(cat "$work/validate")"
    key() { sed -n "s/^$1=//p" "$entry"; }
    for k in Name GenericName Comment Categories; do
        [ -n "$(key "$k")" ] || fail "the desktop entry has no $k"
    done
    # Files from a file manager's "Open with" come as arguments.
    [ "$(key Exec)" = "\"$prefix/bin/qor16\" %F" ] || fail "Exec=$(key Exec)"
    for type in text/x-pascal text/x-delphi-project application/x-delphi-form; do
        grep -qE "(^|;)$type;" <<<"$(key MimeType)" || fail "MimeType=$(key MimeType) lacks $type"
    done
    [ "$(key Icon)" = qor16 ] || fail "Icon=$(key Icon)"
    [ "$(key Path)" = "$prefix/share/qor16" ] || fail "Path=$(key Path)"
    [ -f "$(key Path)/qor-16.html" ] || fail "the entry's Path holds no qor-16.html"
    # The window's class, as Qt sets it from the program's application name.
    [ "$(key StartupWMClass)" = qor16 ] || fail "StartupWMClass=$(key StartupWMClass)"
    grep -q 'setApplicationName(QStringLiteral("qor16"))' "$(dirname "$0")/../../app/main.cpp" ||
        fail "the window's application name is not the entry's StartupWMClass"
else
    fail "no desktop entry"
fi

# The types the entry names that the desktop does not know come with the
# program, and the MIME database built from them takes its files by name.
mime="$work/mime"
mkdir -p "$mime/packages"
if [ -f "$prefix/share/mime/packages/qor16.xml" ]; then
    cp "$prefix/share/mime/packages/qor16.xml" /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
    update-mime-database "$mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
    for pair in text/x-delphi-project:*.dpr text/x-delphi-project:*.lpr \
        application/x-delphi-form:*.dfm application/x-delphi-form:*.lfm; do
        grep -qF ":$pair" "$mime/globs2" || fail "the MIME database does not map ${pair#*:} to ${pair%%:*}"
    done
    for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
        grep -qx "$type" "$mime/types" || fail "the entry's MIME type $type is unknown"
    done
else
    fail "no MIME package share/mime/packages/qor16.xml"
fi

icons="$prefix/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/qor16.svg" 2>/dev/null || fail "no scalable icon"
for size in 48 128; do
    file "$icons/${size}x$size/apps/qor16.png" 2>/dev/null | grep -q "PNG image data, $size x $size" ||
        fail "no $size-pixel PNG icon"
done

help=$(tr -s ' \n' ' ' <"$prefix/share/qor16/qor-16.html" 2>/dev/null || true)
[ -n "$help" ] || fail "no help document"
# Every message the program gives, and every option of qor-print, is explained.
for text in "Done!" "Can't print this file..." "file not find!" "Unexpected ERROR!" \
    "Cannot open file" "Text greater than 64 MiB" "I/O error 2" "I/O error 101" "I/O error 152" "I/O error 160" \
    "Printing in progress" "Unable to write to" "Cannot open table" "is not a Paradox or dBASE table" \
    "damaged table header" "Cannot find the help file" "The desktop could not open the help file" \
    "THEQOR16.INI" "Include DFM" "DB Structure" "Numbered" "Summary" "Boxes"; do
    grep -qF -- "$text" <<<"$help" || fail "the help does not explain \"$text\""
done

man1="$prefix/share/man/man1"
options=$("$prefix/bin/qor-print" --help | grep -oE -- '(^|[ [|])--?[a-zA-Z][a-z-]*' |
    sed -E 's/^[ [|]//' | sort -u)
[ "$(wc -l <<<"$options")" -ge 15 ] || fail "too few options read from --help: $options"
for page in qor16 qor-print; do
    # Installed compressed, as Debian wants them.
    if [ ! -f "$man1/$page.1.gz" ] || [ -e "$man1/$page.1" ]; then
        fail "no compressed manual page $page.1.gz"
        continue
    fi
    MANWIDTH=80 man --warnings -l "$man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.warnings" ||
        fail "man -l $page.1 fails"
    [ ! -s "$work/$page.warnings" ] || fail "man -l $page.1 warns: $(cat "$work/$page.warnings")"
    for section in NAME SYNOPSIS DESCRIPTION FILES EXAMPLES "EXIT STATUS"; do
        grep -q "^$section" "$work/$page.txt" || fail "$page.1 has no $section"
    done
    grep -q THEQOR16.INI "$work/$page.txt" || fail "$page.1 does not name THEQOR16.INI"
done
text=$(tr -d '\n' <"$work/qor-print.txt" | tr -s ' ')
for option in $options; do
    grep -qF -- "$option" <<<"$text" ||
        grep -qF -- "${option/--no-/--}" <<<"$text" || fail "qor-print.1 does not explain $option"
done
for status in 0 1 2; do
    grep -qE "^ +$status +[A-Z]" "$work/qor-print.txt" || fail "qor-print.1 has no exit status $status"
done

doc="$prefix/share/doc/qor16"
[ -f "$doc/README.md" ] || fail "no README under share/doc"
[ -f "$doc/examples/shop/SHOP.DPR" ] || fail "no example project under share/doc"

[ "$("$prefix/bin/qor-print" --version)" = "qor-print 2.0" ] || fail "the installed qor-print does not run"

# A first start from the menu entry's folder records it as the help directory.
mkdir -p "$work/config" "$work/runtime"
chmod 0700 "$work/runtime"
(
    cd "$prefix/share/qor16"
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
        timeout 5 "$prefix/bin/qor16" >/dev/null 2>&1 || true
)
grep -qx "Help=$prefix/share/qor16" "$work/config/THEQOR16.INI" 2>/dev/null ||
    fail "the first start did not record the help folder: $(cat "$work/config/THEQOR16.INI" 2>&1)"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the installation is complete"
