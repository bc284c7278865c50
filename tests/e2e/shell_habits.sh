#!/usr/bin/env bash
# qor-print as a shell user meets it: errors that name the file and say why,
# a program refused, sources in other code pages, standard input and output,
# page ranges and queue options; and the window started with no display.
# Usage: shell_habits.sh QOR_PRINT QOR16 SOURCE_DIR
set -euo pipefail
qor_print=$1
qor16=$2
data=$3/tests/data
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run STATUS ARGS...: runs qor-print; its exit status must be STATUS. The
# standard error is left in err, the standard output in out.
run() {
    local want=$1 status
    shift
    set +e
    "$qor_print" "$@" >out 2>err
    status=$?
    set -e
    [ "$status" -eq "$want" ] || fail "qor-print $*: exit $status, not $want: $(head -c 400 err)"
}
# The line after the one that is exactly FIRST in err must be exactly SECOND.
two_lines() {
    local first=$1 second=$2
    grep -qxF -- "$first" err || { fail "no line \"$first\" in: $(cat err)"; return; }
    [ "$(grep -xF -A1 -- "$first" err | sed -n 2p)" = "$second" ] ||
        fail "after \"$first\" not \"$second\" but: $(grep -xF -A1 -- "$first" err | sed -n 2p)"
}

# pdf_has PDF TEXT [pdftotext options]: the PDF's text holds TEXT.
pdf_has() {
    local pdf=$1 text=$2
    shift 2
    pdftotext "$@" "$pdf" "$pdf.txt" 2>/dev/null && grep -qF -- "$text" "$pdf.txt"
}

printf 'unit U;\r\ninterface\r\nimplementation\r\nend.\r\n' >u.pas

# Errors that say why: the program's own first line, then the file and the reason.
run 2 -o missing.pdf missing.pas
two_lines "Cannot open file $work/missing.pas" "$work/missing.pas: No such file or directory"
mkdir dir.pas
run 2 -o folder.pdf dir.pas
two_lines "Cannot open file $work/dir.pas" "$work/dir.pas: Is a directory"
: >empty.dfm
run 1 -o empty.pdf empty.dfm
two_lines "Unexpected ERROR!" "$work/empty.dfm: not a form file (it is empty)"
printf 'unit U;\r\n' >unit.dfm
run 1 -o notform.pdf unit.dfm
two_lines "Unexpected ERROR!" "$work/unit.dfm: not a form file"
head -c 300 "$data/forms/Commands.dfm" >cut.dfm
run 1 -o cut.pdf cut.dfm
grep -qE "^$work/cut.dfm: damaged at byte [0-9]+$" err || fail "a cut form: $(cat err)"
run 1 --form-text empty.dfm
two_lines "Unexpected ERROR!" "empty.dfm: not a form file (it is empty)"
printf 'x\r\n' >notes.xyz
run 1 -o unknown.pdf notes.xyz
two_lines "Can't print this file..." "$work/notes.xyz: unknown kind of file \".xyz\""
# An unreadable file: root reads every file, so it is tried as nobody.
printf 'unit Locked;\r\n' >locked.pas
chmod 000 locked.pas
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
        chmod 755 "$work"
        mkdir -p "$work/nobody" && chown nobody "$work/nobody"
        set +e
        HOME="$work/nobody" XDG_CONFIG_HOME="$work/nobody" env -u XDG_RUNTIME_DIR \
            setpriv --reuid=nobody --regid=nogroup --clear-groups \
            "$qor_print" -o "$work/nobody/locked.pdf" "$work/locked.pas" >out 2>err
        status=$?
        set -e
        [ "$status" -eq 2 ] || fail "an unreadable file: exit $status: $(cat err)"
        two_lines "Cannot open file $work/locked.pas" "$work/locked.pas: Permission denied"
    else
        echo "no setpriv or no user nobody: the unreadable file is left out"
    fi
else
    run 2 -o locked.pdf locked.pas
    two_lines "Cannot open file $work/locked.pas" "$work/locked.pas: Permission denied"
fi

# .xfm forms print as forms.
cp "$data/forms/Commands.dfm" Commands.xfm
run 0 -o xfm.pdf Commands.xfm
pdf_has xfm.pdf "object CommandsDataModule: TCommandsDataModule" ||
    fail "the .xfm form did not print as a form"

# A program named like a source is refused, never printed as garbage.
cp "$(command -v ls)" ls.pas
run 2 -o program.pdf ls.pas
two_lines "Cannot open file $work/ls.pas" "$work/ls.pas: not a text file (it holds NUL bytes)"
[ ! -e program.pdf ] || fail "a refused program left a PDF"
head -c 3000 /dev/zero | tr '\0' '\001' >controls.txt
run 2 -o controls.pdf controls.txt
grep -q "controls.txt: not a text file (mostly control characters)" err || fail "control characters: $(cat err)"

# A Windows-1251 unit: "{ Модуль учёта }".
printf 'unit Uchet;\r\n{ \xCC\xEE\xE4\xF3\xEB\xFC \xF3\xF7\xB8\xF2\xE0 }\r\nend.\r\n' >uchet.pas
run 0 --encoding 1251 -o uchet.pdf uchet.pas
pdf_has uchet.pdf "Модуль учёта" || fail "--encoding 1251: $(pdftotext uchet.pdf - | head -5)"
for name in cp1251 windows-1251 WINDOWS-1251; do
    run 0 --encoding="$name" -o uchet-$name.pdf uchet.pas
    pdf_has uchet-$name.pdf "Модуль учёта" || fail "--encoding $name"
done
run 0 -o uchet-1252.pdf uchet.pas
pdf_has uchet-1252.pdf "Ìîäóëü" || fail "without --encoding the unit is not Windows-1252"
# The settings' own section does the same; the flag wins.
mkdir -p config
printf '[setup]\r\nbox=1\r\n[qor16]\r\nCodePage=1251\r\n' >config/THEQOR16.INI
run 0 -o uchet-saved.pdf uchet.pas
pdf_has uchet-saved.pdf "Модуль учёта" || fail "the saved code page is not used"
run 0 --encoding 1252 -o uchet-flag.pdf uchet.pas
pdf_has uchet-flag.pdf "Ìîäóëü" || fail "--encoding does not win over the settings"
rm config/THEQOR16.INI
run 2 --encoding klingon -o k.pdf uchet.pas
grep -q "unknown code page klingon" err || fail "an unknown code page: $(cat err)"
[ ! -e k.pdf ] || fail "an unknown code page printed"
# UTF-8 is still told first.
printf 'unit Utf;\r\n{ \xD0\x9C\xD0\xBE\xD0\xB4\xD1\x83\xD0\xBB\xD1\x8C }\r\nend.\r\n' >utf.pas
run 0 --encoding 936 -o utf.pdf utf.pas
pdf_has utf.pdf "Модуль" || fail "a UTF-8 unit read as the chosen code page"

# Standard input: a unit by default, a project finding its units from here.
printf 'unit Piped;\r\n{ FROM STANDARD INPUT }\r\nend.\r\n' | "$qor_print" -o piped.pdf - 2>err ||
    fail "a unit from standard input: $(cat err)"
pdftotext piped.pdf piped.txt
grep -q "FROM STANDARD INPUT" piped.txt || fail "the piped unit did not print"
grep -qi "(standard input)" piped.txt || fail "the piped unit's header: $(head -3 piped.txt)"
grep -q "{ FROM STANDARD INPUT }" piped.txt || fail "the piped unit is not printed as a unit"
mkdir -p sub
printf 'program P;\r\nuses\r\n  U in '"'"'u.pas'"'"';\r\nbegin\r\nend.\r\n' >sub/p.dpr
(cd "$work" && "$qor_print" --kind dpr -o "$work/piped-project.pdf" - <sub/p.dpr 2>"$work/err") ||
    fail "a project from standard input: $(cat err)"
pdf_has piped-project.pdf "program P;" && pdf_has piped-project.pdf "unit U;" ||
    fail "the piped project's unit did not print: $(cat err)"
printf 'plain text\r\n' | "$qor_print" --kind TXT -o piped-text.pdf - 2>err || fail "a text from standard input"
run 2 --kind exe -o x.pdf -
grep -q "\-\-kind takes pas, txt, dfm or dpr" err || fail "an unknown kind: $(cat err)"
run 2 -o twice.pdf - - </dev/null
grep -q "standard input (-) can be read once only" err || fail "stdin twice: $(cat err)"

# The whole PDF on standard output, never onto a terminal.
"$qor_print" -o - u.pas >stdout.pdf 2>err || fail "-o -: $(cat err)"
[ "$(head -c 5 stdout.pdf)" = "%PDF-" ] || fail "-o - wrote no PDF"
[ ! -e ./- ] || fail "-o - wrote a file named -"
pdfinfo stdout.pdf >/dev/null 2>&1 || fail "the PDF on standard output is not whole"
pdf_has stdout.pdf "unit U;" || fail "the PDF on standard output has no text"
# The same page as a PDF file: the same quarter-inch margin, so the same places.
"$qor_print" -o file.pdf u.pas 2>err || fail "-o file.pdf: $(cat err)"
[ "$(pdftotext -bbox stdout.pdf - | grep -m1 'unit')" = "$(pdftotext -bbox file.pdf - | grep -m1 'unit')" ] ||
    fail "the PDF on standard output lies elsewhere on the page than a PDF file"
grep -q "%PDF" err && fail "the PDF went to standard error"
printf 'unit Both;\r\nend.\r\n' | "$qor_print" -o - - u.pas >both.pdf 2>err || fail "stdin to stdout"
[ "$(pdfinfo both.pdf | sed -n 's/^Pages: *//p')" = 2 ] || fail "stdin to stdout: not two pages"
if command -v script >/dev/null; then
    set +e
    script -qec "$qor_print -o - $work/u.pas" /dev/null >tty.out 2>&1
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "-o - on a terminal: exit $status"
    grep -q "will not write a PDF to a terminal" tty.out || fail "-o - on a terminal: $(cat tty.out)"
fi

# Page ranges: the pages of the running count, each as in the whole run.
for page in 1 2 3 4; do
    for line in $(seq 1 57); do
        printf '{ UNIT PAGE %d LINE %d }\r\n' "$page" "$line"
    done
done >pages.pas
run 0 -o all-pages.pdf pages.pas
[ "$(pdfinfo all-pages.pdf | sed -n 's/^Pages: *//p')" = 4 ] || fail "the unit is not 4 pages"
run 0 --pages 2-3 -o two.pdf pages.pas
[ "$(pdfinfo two.pdf | sed -n 's/^Pages: *//p')" = 2 ] || fail "--pages 2-3 did not give two pages"
pdftotext -f 1 -l 1 -layout two.pdf two-first.txt
first=$(grep -o "UNIT PAGE [0-9]*" two-first.txt | head -1)
[ "$first" = "UNIT PAGE 2" ] || fail "--pages 2-3 starts with $first"
pdf_has two.pdf "UNIT PAGE 3 LINE 57" -f 2 -l 2 || fail "--pages 2-3: the second is not page 3"
# Each page as it prints in the whole run: header and counters the same.
diff <(pdftotext -f 2 -l 3 -layout all-pages.pdf - | grep -v "^$" | grep -vE "[0-9]{1,2}:[0-9]{2}") \
    <(pdftotext -layout two.pdf - | grep -v "^$" | grep -vE "[0-9]{1,2}:[0-9]{2}") >pages.diff ||
    fail "pages 2-3 differ from the whole run's: $(head -20 pages.diff)"
run 0 --pages 3 -o one.pdf pages.pas u.pas
[ "$(pdfinfo one.pdf | sed -n 's/^Pages: *//p')" = 1 ] || fail "--pages 3"
run 0 --pages=5- -o tail.pdf pages.pas u.pas
pdf_has tail.pdf "unit U;" || fail "--pages 5- lacks the second file"
[ "$(pdfinfo tail.pdf | sed -n 's/^Pages: *//p')" = 1 ] || fail "--pages 5-"
run 2 --pages 9- -o none.pdf pages.pas
grep -q "none of them in the range" err || fail "a range past the end: $(cat err)"
for bad in 0 5-2 x 2-x -3 ""; do
    run 2 --pages="$bad" -o bad.pdf pages.pas
    grep -q "\-\-pages" err || fail "--pages=$bad: $(cat err)"
done
run 2 -O number-up=2 -o opt.pdf u.pas
grep -q "not to a PDF" err || fail "-O with a PDF: $(cat err)"
run 2 -O number-up -P queue u.pas
grep -q "NAME=VALUE" err || fail "-O without a value: $(cat err)"

# On a queue: -O passes job options through, --pages is page-ranges.
if [ -n "${QOR_TEST_QUEUE:-}" ] && [ -n "${QOR_JOB_DIR:-}" ]; then
    before=$(ls "$QOR_JOB_DIR" | wc -l)
    run 0 -P "$QOR_TEST_QUEUE" -O number-up=2 pages.pas
    run 0 -P "$QOR_TEST_QUEUE" --pages 2-3 pages.pas
    for _ in $(seq 1 120); do
        [ "$(ls "$QOR_JOB_DIR" | wc -l)" -ge $((before + 2)) ] && break
        sleep 0.5
    done
    jobs=$(ls "$QOR_JOB_DIR" | sort -n | tail -n +$((before + 1)))
    [ "$(echo "$jobs" | wc -l)" -eq 2 ] || fail "2 jobs expected on the queue, got: $jobs"
    up=$(echo "$jobs" | sed -n 1p)
    ranged=$(echo "$jobs" | sed -n 2p)
    [ "$(pdfinfo "$QOR_JOB_DIR/$up" | sed -n 's/^Pages: *//p')" = 2 ] ||
        fail "number-up=2: $(pdfinfo "$QOR_JOB_DIR/$up" | grep Pages)"
    [ "$(pdfinfo "$QOR_JOB_DIR/$ranged" | sed -n 's/^Pages: *//p')" = 2 ] ||
        fail "--pages 2-3 on a queue: $(pdfinfo "$QOR_JOB_DIR/$ranged" | grep Pages)"
    pdf_has "$QOR_JOB_DIR/$ranged" "UNIT PAGE 2" -f 1 -l 1 ||
        fail "--pages 2-3 on a queue does not start with page 2"
else
    echo "no CUPS test queue: the queue rows are left out"
fi

# The window with no display says so in one line, and how to print instead.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$qor16" >nodisplay.out 2>nodisplay.err
status=$?
set -e
[ "$status" -eq 1 ] || fail "the window with no display: exit $status"
[ "$(wc -l <nodisplay.err)" -eq 1 ] || fail "the no-display message is not one line: $(cat nodisplay.err)"
grep -q "no display" nodisplay.err && grep -q "qor-print" nodisplay.err &&
    grep -q "scripts/run --pdf OUT FILE" nodisplay.err || fail "the no-display message: $(cat nodisplay.err)"
[ ! -s nodisplay.out ] || fail "the window wrote to standard output: $(cat nodisplay.out)"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every shell habit as expected"
