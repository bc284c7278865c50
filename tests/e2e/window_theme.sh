#!/usr/bin/env bash
# The window under a real X server and window manager looks the same with no
# platform theme, with the GTK theme and with the GTK theme in its dark
# variant. Skipped (77) where Xvfb or the GTK platform theme is missing.
# Usage: window_theme.sh WINDOW_GRAB [KEEP_FOLDER]
set -euo pipefail
grab=$1
keep=${2:-}
command -v xvfb-run >/dev/null || { echo "no xvfb-run"; exit 77; }
command -v twm >/dev/null || { echo "no window manager (twm)"; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -f "$plugins/platformthemes/libqgtk3.so" ] || { echo "no GTK platform theme"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"

# twm places new windows where the user clicks unless told otherwise.
printf 'RandomPlacement\nUsePPosition "on"\n' >"$work/twmrc"
cat >"$work/run.sh" <<SCRIPT
set -eu
twm -f "$work/twmrc" >/dev/null 2>&1 &
sleep 1
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" ASAN_OPTIONS=detect_leaks=0
env -u QT_QPA_PLATFORMTHEME -u GTK_THEME "$grab" panels "$work/plain.png" >"$work/plain.txt"
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita "$grab" panels "$work/light.png" >"$work/light.txt"
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$grab" panels "$work/dark.png" >"$work/dark.txt"
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$grab" screen "$work/screen-dark.png" error
"$grab" screen "$work/screen.png" error
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" sh "$work/run.sh"
[ -z "$keep" ] || cp "$work"/*.png "$work"/*.txt "$keep"/

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
lightness() { # of the desktop palette's window colour, 0 to 255
    local hex
    hex=$(sed -n 's/^window #//p' "$1")
    echo $(((16#${hex:0:2} + 16#${hex:2:2} + 16#${hex:4:2}) / 3))
}
# The dark theme was really in force: the desktop's own palette is dark.
[ "$(lightness "$work/dark.txt")" -lt 100 ] || fail "the GTK dark theme did not apply: $(cat "$work/dark.txt")"
cmp -s "$work/plain.png" "$work/light.png" || fail "the window differs under the GTK theme"
cmp -s "$work/plain.png" "$work/dark.png" || fail "the window differs under the GTK dark theme"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the window is the same under every theme"
