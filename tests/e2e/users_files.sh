#!/usr/bin/env bash
# qor-print on the files real users have: names in any script, UTF-8 and
# Windows-1252 sources, forms saved as text, Lazarus projects, a form in a
# read-only folder and several runs on one form at once. Every PDF is read
# back with pdftotext.
# Usage: users_files.sh QOR_PRINT SOURCE_DIR names|sources|forms|readonly|concurrent
set -euo pipefail
qor_print=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
part=$3
skip=77
work=$(mktemp -d)
cleanup() {
    if mountpoint -q "$work/ro" 2>/dev/null; then umount "$work/ro"; fi
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"
# A private temporary folder: what the program leaves there shows.
export TMPDIR="$work/tmp"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$TMPDIR"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
fail() {
    echo "$*"
    exit 1
}

# run STATUS PDF ARGS...: qor-print prints into PDF and ends with STATUS.
run() {
    local status=$1 pdf=$2
    shift 2
    set +e
    timeout 120 "$qor_print" --pdf "$pdf" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    if grep -qE 'Sanitizer|runtime error' "$work/err"; then
        cat "$work/err"
        fail "qor-print $*: sanitizer report"
    fi
    [ $got -eq "$status" ] || { cat "$work/err"; fail "qor-print $*: exit $got, not $status"; }
}
# has FILE TEXT...: each text is in the file (fixed strings).
has() {
    local file=$1
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$file" || { cat "$file"; fail "missing in $file: $text"; }
    done
}
hasnt() {
    local file=$1
    shift
    for text in "$@"; do
        if grep -qF -- "$text" "$file"; then cat "$file"; fail "unwanted in $file: $text"; fi
    done
}
no_temporary_left() {
    [ -z "$(ls -A "$TMPDIR")" ] || { ls -la "$TMPDIR"; fail "left in the temporary folder"; }
}
# A copy of a table with Paradox fields, named as the test wants.
table() { cp "$source_dir/tests/data/tables/EMPLOYEE.DB" "$1"; }

case $part in
names)
    # A project, its unit, the unit's form and the form's table in a folder
    # named in each script; the names of the files in it are in that script too.
    for name in "Магазин" "商店" "Κατάστημα" "my shop" "café"; do
        dir="$work/$name"
        mkdir -p "$dir"
        printf 'program Shop;\r\nuses\r\n  U in '\''%s1.pas'\'' {Form1};\r\nbegin\r\nend.\r\n' "$name" >"$dir/$name.dpr"
        printf 'unit U;\r\n{ %s }\r\ninterface\r\nend.\r\n' "$name" >"$dir/${name}1.pas"
        printf 'object Form1: TForm1\r\n  object T: TTable\r\n    TableName = '\''%s.DB'\''\r\n  end\r\nend\r\n' "$name" >"$dir/${name}1.lfm"
        table "$dir/$name.DB"
        # Started from another folder, with a relative name.
        (cd "$work" && run 0 "$work/names.pdf" --db-structure "$name/$name.dpr")
        tail -n 1 "$work/err" | grep -qx 'Done!' || { cat "$work/err"; fail "$name: not Done!"; }
        # Status lines name every file whole.
        has "$work/err" "$dir/$name.dpr" "${name}1.pas" "${name}1.lfm" "$name.DB"
        pdftotext "$work/names.pdf" "$work/names.txt"
        upper=$(printf '%s' "$name" | python3 -c 'import sys; print(sys.stdin.read().upper(), end="")')
        has "$work/names.txt" "$upper.DPR" "${upper}1.PAS" "${upper}1.LFM" "$upper.DB" \
            "{ $name }" "TableName = '$name.DB'" "[ Type -- Size -- Name ]"
        [ "$(pdfinfo "$work/names.pdf" | awk '/^Pages:/ {print $2}')" -eq 4 ] ||
            fail "$name: not four pages"
    done
    # A first start from a folder of another script prints, and qor-print
    # leaves the settings to the window: it writes no settings file.
    (export XDG_CONFIG_HOME="$work/first-start" && cd "$work/Магазин" &&
        run 0 "$work/help.pdf" "Магазин1.pas")
    [ ! -e "$work/first-start/THEQOR16.INI" ] || fail "qor-print wrote the settings file"
    # Nor through a settings file that is a link, and with no home folder it
    # makes no configuration folder where it runs.
    mkdir -p "$work/linked-settings" "$work/nohome"
    printf '[Options]\r\nBoxes=1\r\n' >"$work/elsewhere.ini"
    cp "$work/elsewhere.ini" "$work/elsewhere.before"
    ln -s "$work/elsewhere.ini" "$work/linked-settings/THEQOR16.INI"
    (export XDG_CONFIG_HOME="$work/linked-settings" && cd "$work/Магазин" &&
        run 0 "$work/help.pdf" "Магазин1.pas")
    cmp -s "$work/elsewhere.ini" "$work/elsewhere.before" || fail "written through a linked settings file"
    [ -L "$work/linked-settings/THEQOR16.INI" ] || fail "the linked settings file was replaced"
    cp "$work/Магазин/Магазин1.pas" "$work/nohome/unit1.pas"
    (unset HOME XDG_CONFIG_HOME && cd "$work/nohome" && run 0 "$work/help.pdf" unit1.pas)
    [ "$(ls -A "$work/nohome")" = unit1.pas ] || fail "left where it ran: $(ls -A "$work/nohome")"

    # Control characters in a name are shown escaped: a crafted name cannot
    # steer the terminal. A form's text is data and comes out as it is.
    mkdir -p "$work/escapes"
    crafted=$(printf 'a\033]0;owned\007b.pas')
    printf 'unit A;\r\nend.\r\n' >"$work/escapes/$crafted"
    (cd "$work/escapes" && run 0 "$work/escapes.pdf" "$crafted")
    if grep -q "$(printf '[\033\007]')" "$work/err"; then fail "a control character reached the terminal"; fi
    has "$work/err" 'a\x1B]0;owned\x07b.pas'
    (cd "$work/escapes" && run 2 "$work/escapes.pdf" "missing$crafted")
    if grep -q "$(printf '[\033\007]')" "$work/err"; then fail "a control character reached the terminal"; fi
    printf 'object Form1: TForm1\r\n  Caption = '\''\033]0;title\007'\''\r\nend\r\n' >"$work/escapes/f.dfm"
    "$qor_print" --form-text "$work/escapes/f.dfm" >"$work/escapes/f.txt"
    cmp -s "$work/escapes/f.dfm" "$work/escapes/f.txt" || fail "--form-text changed the form's bytes"

    # A name that is no UTF-8 (Latin-1, as old archives unpack) opens from the
    # command line and from a project, and shows with its bad bytes replaced.
    mkdir -p "$work/latin1"
    latin1=$(printf '\351t\351')
    printf 'unit Ete;\r\n{ summer }\r\nend.\r\n' >"$work/latin1/$latin1.pas"
    printf 'program Seasons;\r\nuses\r\n  Ete in '\''%s.pas'\'';\r\nbegin\r\nend.\r\n' "$latin1" \
        >"$work/latin1/SEASONS.DPR"
    (cd "$work/latin1" && run 0 "$work/latin1.pdf" --no-include-dfm "$latin1.pas")
    pdftotext "$work/latin1.pdf" - | grep -qF '{ summer }' || fail "the Latin-1 name did not print"
    has "$work/err" "$(printf '\357\277\275t\357\277\275.pas')"
    run 0 "$work/latin1.pdf" --no-include-dfm "$work/latin1/SEASONS.DPR"
    [ "$(pdftotext "$work/latin1.pdf" - | grep -cF '{ summer }')" = 1 ] ||
        { cat "$work/err"; fail "the project's Latin-1 unit did not print"; }

    # A path typed in another letter case from another folder finds the
    # project, and its units are those of the project's own folder.
    mkdir -p "$work/shop2" "$work/other"
    printf 'uses\r\n  U in '\''UNIT1.PAS'\'';\r\n' >"$work/shop2/SHOP.DPR"
    printf '{ the unit of shop2 }\r\n' >"$work/shop2/UNIT1.PAS"
    printf '{ the unit of another folder }\r\n' >"$work/other/UNIT1.PAS"
    (cd "$work/other" && run 0 "$work/case.pdf" "$work/SHOP2/SHOP.DPR")
    pdftotext "$work/case.pdf" "$work/case.txt"
    has "$work/case.txt" "the unit of shop2"
    hasnt "$work/case.txt" "another folder"

    # A path longer than 255 characters still prints, its extension intact.
    deep="$work"
    for piece in aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb \
        cccccccccccccccccccccccccccccccccccccccccccccccc dddddddddddddddddddddddddddddddddddddddddddddddd \
        eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee ffffffffffffffffffffffffffffffffffffffffffffffff; do
        deep="$deep/$piece"
    done
    mkdir -p "$deep"
    printf 'deep text\r\n' >"$deep/notes.txt"
    run 0 "$work/deep.pdf" "$deep/notes.txt"
    pdftotext "$work/deep.pdf" - | grep -qF 'deep text' || fail "the long path did not print"
    ;;
sources)
    # The same words in UTF-8 with and without the mark, in Windows-1252, and
    # bytes that are no valid UTF-8 (read as Windows-1252).
    printf '\xEF\xBB\xBFunit A; { caf\xC3\xA9 \xD0\x94\xCE\xB1 }\r\n' >"$work/bom.pas"
    printf 'unit B; { caf\xC3\xA9 \xD0\x94\xCE\xB1 }\r\n' >"$work/utf8.pas"
    printf 'unit C; { caf\xE9 \x80 }\r\n' >"$work/ansi.pas"
    printf 'unit D; { caf\xC3\xA9 caf\xE9 }\r\n' >"$work/invalid.pas"
    for file in bom utf8 ansi invalid; do
        run 0 "$work/$file.pdf" --no-include-dfm "$work/$file.pas"
        pdftotext "$work/$file.pdf" "$work/$file.txt"
    done
    has "$work/bom.txt" "{ café Дα }"
    hasnt "$work/bom.txt" "ï»¿" "Ã©"
    has "$work/utf8.txt" "{ café Дα }"
    has "$work/ansi.txt" "{ café € }"
    has "$work/invalid.txt" "{ cafÃ© café }"

    # A UTF-8 text file wraps after 98 characters, not 98 bytes.
    python3 -c 'import sys; sys.stdout.buffer.write(("é" * 97 + "ЖЖЖ\r\n").encode())' >"$work/wide.txt"
    run 0 "$work/wide.pdf" --no-numbered "$work/wide.txt"
    pdftotext "$work/wide.pdf" "$work/wide.txt.out"
    has "$work/wide.txt.out" "$(python3 -c 'print("é" * 97 + "Ж", end="")')"
    grep -qx 'ЖЖ' "$work/wide.txt.out" || { cat "$work/wide.txt.out"; fail "no continuation of two characters"; }
    ;;
forms)
    # Forms saved as text: as they stand, image data left out; --form-text
    # writes them unchanged.
    printf 'object Form1: TForm1\r\n  Caption = '\''Hello'\''\r\n  object B: TBitBtn\r\n    Glyph.Data = {\r\n      00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF\r\n      0011}\r\n    Spacing = 15\r\n  end\r\nend\r\n' >"$work/text.dfm"
    run 0 "$work/text.pdf" --numbered "$work/text.dfm"
    pdftotext "$work/text.pdf" "$work/text.txt"
    has "$work/text.txt" "Caption = 'Hello'" "The next BitMap Code not printed}" "Spacing = 15"
    hasnt "$work/text.txt" "00112233"
    "$qor_print" --form-text "$work/text.dfm" >"$work/as-is"
    cmp "$work/as-is" "$work/text.dfm" || fail "--form-text changed a text form"

    # A Lazarus project naming a .pp unit whose form is a .lfm.
    mkdir -p "$work/laz"
    printf 'program project1;\nuses\n  Interfaces, Forms,\n  Unit1 in '\''unit1.pp'\'';\nbegin\nend.\n' >"$work/laz/project1.lpr"
    printf 'unit Unit1;\ninterface\nuses Forms;\nimplementation\nprocedure Hello;\nbegin\nend;\nend.\n' >"$work/laz/unit1.pp"
    printf '\xEF\xBB\xBFobject Form1: TForm1\n  Caption = '\''Окно'\''\n  object Image1: TImage\n    Picture.Data = {\n      0A\n    }\n  end\nend\n' >"$work/laz/unit1.lfm"
    run 0 "$work/laz.pdf" --include-dfm --summary "$work/laz/project1.lpr"
    pdftotext "$work/laz.pdf" "$work/laz.txt"
    has "$work/laz.txt" "PROJECT1.LPR" "UNIT1.PP" "UNIT1.LFM" "Caption = 'Окно'" "SUMMARY of" "procedure Hello;"
    [ "$(pdfinfo "$work/laz.pdf" | awk '/^Pages:/ {print $2}')" -eq 4 ] || fail "lazarus: not four pages"
    no_temporary_left
    ;;
readonly)
    if [ "$(id -u)" -ne 0 ]; then
        echo "a read-only mount needs root"
        exit $skip
    fi
    mkdir -p "$work/ro"
    mount -t tmpfs -o size=1m tmpfs "$work/ro"
    cp "$source_dir/examples/shop/CUSTOMERS.DFM" "$work/ro/"
    printf 'unit Customers;\r\ninterface\r\nend.\r\n' >"$work/ro/CUSTOMERS.PAS"
    mount -o remount,ro "$work/ro"
    ! touch "$work/ro/probe" 2>/dev/null || fail "the folder is not read-only"
    run 0 "$work/ro.pdf" --include-dfm "$work/ro/CUSTOMERS.PAS"
    tail -n 1 "$work/err" | grep -qx 'Done!' || { cat "$work/err"; fail "not Done!"; }
    pdftotext "$work/ro.pdf" "$work/ro.txt"
    has "$work/ro.txt" "CUSTOMERS.DFM" "object"
    no_temporary_left
    ;;
concurrent)
    cp "$source_dir/examples/shop/CUSTOMERS.DFM" "$work/"
    expected=$("$qor_print" --form-text "$work/CUSTOMERS.DFM" | head -n 1 | tr -d '\r')
    pids=()
    for i in 1 2 3 4; do
        timeout 120 "$qor_print" --pdf "$work/c$i.pdf" "$work/CUSTOMERS.DFM" 2>"$work/c$i.err" &
        pids+=($!)
    done
    for i in 1 2 3 4; do
        wait "${pids[$((i - 1))]}" || { cat "$work/c$i.err"; fail "run $i failed"; }
        pdftotext "$work/c$i.pdf" "$work/c$i.txt"
        has "$work/c$i.txt" "$expected"
    done
    [ -z "$(ls "$work" | grep -F '.$$$')" ] || fail "a temporary file beside the form"
    no_temporary_left
    ;;
*)
    echo "unknown part $part" >&2
    exit 2
    ;;
esac
echo "$part: ok"
