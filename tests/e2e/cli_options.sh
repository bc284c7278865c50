#!/usr/bin/env bash
# qor-print's command line as one table: each row gives the arguments, the
# exit status and a text the output must hold. Then several FILEs into one
# PDF (and onto a queue when the test scheduler runs): the running page counts
# on, the exit status is the worst, the PDF names its first file and its maker.
# Usage: cli_options.sh QOR_PRINT SOURCE_DIR
set -euo pipefail
qor_print=$1
data=$2/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

printf 'hello\r\nworld\r\n' >a.txt
printf 'unit U;\r\ninterface\r\nimplementation\r\nend.\r\n' >u.pas
cp "$data/forms/Commands.dfm" form.dfm
cp "$data/tables/EMPLOYEE.DB" EMPLOYEE.DB
version=$(sed -n 's/^project(qor16 VERSION \([0-9.]*\).*/\1/p' "$2/CMakeLists.txt")

# row STATUS TEXT ARGS...: runs qor-print with ARGS; its exit status must be
# STATUS and its standard output and error together must hold TEXT.
row() {
    local want=$1 text=$2 status
    shift 2
    set +e
    "$qor_print" "$@" >out 2>&1
    status=$?
    set -e
    [ "$status" -eq "$want" ] || fail "qor-print $*: exit $status, not $want"
    grep -qF -- "$text" out || fail "qor-print $*: no \"$text\" in: $(head -c 300 out)"
}

row 0 "qor-print $version" --version
row 0 "qor-print $version" a.txt --boxes --version
row 0 "Usage: qor-print" --help
row 0 "Usage: qor-print" -h
row 0 "Usage: qor-print" --boxes -o help.pdf a.txt --help
[ ! -e help.pdf ] || fail "--help among the arguments printed something"
row 0 "Done!" -o o-apart.pdf a.txt
row 0 "Done!" -oo-joined.pdf a.txt
row 0 "Done!" --pdf=pdf-joined.pdf a.txt
row 0 "Done!" --pdf pdf-apart.pdf --no-boxes --numbered a.txt
for pdf in o-apart o-joined pdf-joined pdf-apart; do
    [ "$(head -c 5 "$pdf.pdf" 2>/dev/null)" = "%PDF-" ] || fail "no PDF $pdf.pdf"
done
row 1 "Can't print this file..." -o dashes.pdf -- --help
row 2 "-o needs a value" a.txt -o
row 2 "-P needs a value" a.txt -P
row 2 "--pdf needs a value" --pdf= a.txt
row 2 "--pdf needs a value" --pdf "" a.txt
row 2 "--printer needs a value" a.txt --printer
row 2 "--pdf and --printer exclude each other" -o x.pdf -P queue a.txt
row 2 "--pdf and --printer exclude each other" --printer=queue --pdf=x.pdf a.txt
row 2 "--boxes takes no value" --boxes=1 -o x.pdf a.txt
row 2 "unknown option --frobnicate" --frobnicate a.txt
row 2 "unknown option -x" -x a.txt
row 2 "no FILE to print" --boxes
row 2 "no FILE to print"
row 0 "object CommandsDataModule: TCommandsDataModule" --form-text=form.dfm
row 0 "object CommandsDataModule: TCommandsDataModule" --form-text form.dfm
row 0 "Employee Name" --table=EMPLOYEE.DB
row 2 "--form-text takes one file and no other option" --form-text form.dfm a.txt
row 2 "--table takes one file and no other option" --table=EMPLOYEE.DB -o x.pdf
row 2 "only one --form-text or --table at a time" --table=EMPLOYEE.DB --form-text form.dfm
[ ! -e x.pdf ] || fail "a command line that makes no sense printed something"

# Several files into one PDF, the running page counting on.
row 0 "Done!" -o all.pdf --no-boxes a.txt u.pas
pdfinfo all.pdf >info
grep -qx "Title: *$work/a.txt" info || fail "the PDF's title is not the first file: $(grep Title info)"
grep -qx "Creator: *qor-print $version" info || fail "the PDF's creator: $(grep Creator info)"
grep -qx "Pages: *2" info || fail "all.pdf: $(grep Pages info)"
pdftotext all.pdf all.txt
grep -q "A.TXT .*RUNNING PAGE #1" all.txt || fail "a.txt is not running page 1"
grep -q "U.PAS .*RUNNING PAGE #2" all.txt || fail "u.pas is not running page 2"

# The worst outcome is the exit status; the other files still print. A
# command line that failed leaves no PDF (nor replaces an earlier one).
row 1 "Can't print this file..." -o some.pdf a.txt other.xyz u.pas
pdftotext some.pdf some.txt
grep -q "U.PAS .*RUNNING PAGE #2" some.txt || fail "after a file it cannot print the next one does not print on"
row 2 "Cannot open file $work/missing.txt" -o worst.pdf a.txt missing.txt other.xyz u.pas
grep -q "u.pas: page 1" out || fail "after a failed file the next one does not print"
[ ! -e worst.pdf ] || fail "a command line that failed left a PDF"

# Today's project files: a Lazarus program by its .lpi, its units in the
# .lpi's order; a damaged one stops with an error naming it.
cp -r "$data/projects/lazarus" lazarus
row 0 "Done!" -o lazarus.pdf --include-dfm lazarus/project1.lpi
pdftotext lazarus.pdf lazarus.txt
order=$(grep -o "\[[A-Z0-9_./\\]* - .*RUNNING PAGE #[0-9]*" lazarus.txt | sed 's/ - .*#/ #/; s|^\[||; s|.*/||')
[ "$order" = "$(printf 'PROJECT1.LPR #1\nUNIT2.PAS #2\nFORMS\\UNIT1.PAS #3\nFORMS\\UNIT1.LFM #4')" ] ||
    fail "the Lazarus program's documents: $order"
printf '<CONFIG><ProjectOptions>\n' >damaged.lpi
row 2 "$work/damaged.lpi: damaged project file" -o damaged.pdf damaged.lpi

# On a queue: one job per document, the running page counting on.
if [ -n "${QOR_TEST_QUEUE:-}" ] && [ -n "${QOR_JOB_DIR:-}" ]; then
    before=$(ls "$QOR_JOB_DIR" | wc -l)
    row 0 "Done!" -P "$QOR_TEST_QUEUE" --no-boxes a.txt u.pas
    row 0 "Done!" "-P$QOR_TEST_QUEUE" --no-boxes a.txt
    for _ in $(seq 1 120); do
        [ "$(ls "$QOR_JOB_DIR" | wc -l)" -ge $((before + 3)) ] && break
        sleep 0.5
    done
    jobs=$(ls "$QOR_JOB_DIR" | sort -n | tail -n +$((before + 1)))
    [ "$(echo "$jobs" | wc -l)" -eq 3 ] || fail "3 jobs expected on the queue, got: $jobs"
    second=$(echo "$jobs" | sed -n 2p)
    pdftotext "$QOR_JOB_DIR/$second" - | grep -q "U.PAS .*RUNNING PAGE #2" ||
        fail "the second file's job is not running page 2"
else
    echo "no CUPS test queue: the queue rows are left out"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every option as expected"
