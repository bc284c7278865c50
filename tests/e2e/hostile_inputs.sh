#!/usr/bin/env bash
# qor-print on what a hostile or unlucky user may give it: every run ends, with
# the exit status and the message the program has for that input, and nothing
# from the sanitizers.
# Usage: hostile_inputs.sh QOR_PRINT
set -euo pipefail
qor_print=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
    echo "$*"
    exit 1
}

# expect STATUS LINE ARGS...: qor-print ends with STATUS and writes LINE on a line of its own.
expect() {
    local status=$1 line=$2
    shift 2
    set +e
    timeout 60 "$qor_print" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    [ $got -ne 124 ] || fail "qor-print $*: did not end"
    if grep -qE 'Sanitizer|runtime error' "$work/err"; then
        cat "$work/err"
        fail "qor-print $*: sanitizer report"
    fi
    [ $got -eq "$status" ] || { cat "$work/err"; fail "qor-print $*: exit $got, not $status"; }
    tr -d '\r' <"$work/out" | cat "$work/err" - | grep -qxF -- "$line" ||
        { cat "$work/err"; fail "qor-print $*: no line '$line'"; }
}
print() { expect "$1" "$2" --pdf "$work/out.pdf" "${@:3}"; }

# The same bytes on every run.
bytes() { perl -e 'srand($ARGV[1]); print map { chr(int(rand(256))) } 1 .. $ARGV[0]' "$@"; }
# The same text on every run: any byte but the control characters, and line breaks.
text_bytes() {
    perl -e 'srand($ARGV[1]); print map { rand(40) < 1 ? "\n" : chr(32 + int(rand(224))) } 1 .. $ARGV[0]' "$@"
}

# form FILE [DATABASE TABLE]...: a binary form with one table component per name pair.
form() {
    perl -e '
        sub text { my $t = shift; length($t) < 256 ? "\x06" . chr(length $t) . $t
                                                    : "\x0C" . pack("V", length $t) . $t }
        sub prop { chr(length $_[0]) . $_[0] . $_[1] }
        my $file = shift;
        my $tables = "";
        while (@ARGV) {
            my ($database, $table) = splice(@ARGV, 0, 2);
            $tables .= "\x06TTable\x01T" . prop("DatabaseName", text($database))
                     . prop("TableName", text($table)) . "\0\0";
        }
        my $stream = "TPF0\x06TForm1\x05Form1\0" . $tables . "\0";
        open my $out, ">:raw", $file or die;
        print $out "\xFF\x0A\x00TFORM1\0\x30\x10" . pack("V", length $stream) . $stream;
    ' "$@"
}

export XDG_CONFIG_HOME="$work/config"

# Source files of every kind: random bytes (no text: refused), random text,
# NUL bytes, only CRs, the size limit.
for ext in pas inc dpr txt; do
    bytes 20000 7 >"random.$ext"
    print 2 "$work/random.$ext: not a text file (it holds NUL bytes)" --summary --numbered "random.$ext"
    text_bytes 20000 7 >"text.$ext"
    print 0 'Done!' --summary --numbered "text.$ext"
done
bytes 20000 7 >random.dfm
print 1 'Unexpected ERROR!' random.dfm
head -c 30000 /dev/zero >nul.pas
print 2 "Cannot open file $work/nul.pas" --boxes nul.pas
head -c 3000 /dev/zero | tr '\0' '\r' >cr.txt
print 0 'Done!' --no-boxes cr.txt
text_bytes 40000 8 >big.pas
print 0 'Done!' big.pas
head -c 102400 /dev/zero | tr '\0' x >long.txt
print 0 'Done!' long.txt
# A file past 64 MiB is refused before it is read (sparse: no room taken).
truncate -s $(((64 << 20) + 1)) huge.pas
print 2 "Text greater than 64 MiB: $work/huge.pas" huge.pas
truncate -s 1G huge.txt
print 2 "Text greater than 64 MiB: $work/huge.txt" huge.txt

# Letters of scripts no installed font has (Malayalam, Devanagari, Tibetan,
# Tamil, Sinhala, Ethiopic) print as the body font's box in a unit and in a
# text file, and still copy as themselves.
scripts='ഇ हिन्दी ཀ தமிழ் සිංහල ሀገር'
for file in scripts.pas scripts.txt; do
    printf 'unit Scripts;\n// %s\nend.\n' "$scripts" >"$file"
    print 0 'Done!' --boxes "$file"
    pdftotext "$work/out.pdf" - | grep -qF -- "$scripts" || fail "$file: the letters do not copy"
done

# Names outside ASCII, given and shown in the shell's encoding.
echo 'unit café; end.' >café.pas
print 0 "$work/café.pas" café.pas
form formé.dfm
expect 0 'object Form1: TForm1' --form-text formé.dfm
perl -e 'print "\x03" . "\0" x 7 . pack("vv", 65, 11) . "\0" x 20
          . "NAM\xC9\0\0\0\0\0\0\0C" . "\0" x 4 . chr(10) . "\0" x 15 . "\x0D"' >tablé.dbf
expect 0 '1 -- String -- 10 -- NAMÉ' --table tablé.dbf

# Names that are no readable file.
mkdir folder.pas
print 2 "Cannot open file $work/folder.pas" folder.pas
mkfifo pipe.pas
print 2 "Cannot open file $work/pipe.pas" pipe.pas
ln -s nowhere.pas dangling.pas
print 2 "Cannot open file $work/dangling.pas" dangling.pas

# A project naming itself, names that climb out, drive letters, backslashes,
# a symbolic link loop and thousands of units that are not there.
mkdir -p units
echo 'unit u; end.' >units/U.PAS
ln -s . units/self
ln -s loop units/loop
{
    echo 'program x;'
    echo "uses a in 'x.dpr', b in 'X.DPR', c in '..\\..\\..\\..\\etc\\nothing.pas',"
    echo "  d in 'C:\\units\\u.pas', e in 'units\\self\\self\\U.pas', f in 'units\\loop\\u.pas',"
    echo "  g in '\\\\server\\share\\u.pas', h in '', i in 'units', j in 'units\\';"
    for i in $(seq 1 2500); do echo "in'$i'"; done
} >x.dpr
print 0 'Done!' --summary x.dpr

# Forms naming tables by hostile names: none of them is a table, the last is no table at all.
long=$(printf 'T%.0s' $(seq 1 300))
form names.dfm 'C:\DB' X.DB '..\..\..\..\..\etc' no-table.db '' "$long" "it's" "x'y.db" /nonexistent t.db
print 0 'Done!' --db-structure names.dfm
echo 'not a table' >notes.txt
form notable.dfm "$work" notes.txt
print 2 "$work\\notes.txt is not a Paradox or dBASE table" --db-structure notable.dfm

# A Paradox header claiming 65,535 fields and a header larger than the file.
perl -e 'my $h = "\0" x 0x58; substr($h, 2, 2) = pack("v", 0xFFFF); substr($h, 0x21, 2) = pack("v", 0xFFFF);
         substr($h, 0x39, 1) = chr(12); print $h' >HUGE.DB
expect 2 'HUGE.DB: damaged table header' --table HUGE.DB

# Valid forms whose text is some megabytes, and past 64 MiB.
bigform() {
    perl -e 'my $data = "\xAB" x $ARGV[0];
             my $stream = "TPF0\x06TForm1\x05Form1\x09Icon.Data\x0A" . pack("V", length $data) . $data . "\0\0";
             print "\xFF\x0A\x00TFORM1\0\x30\x10" . pack("V", length $stream) . $stream' "$1" >"$2"
}
bigform $((1 << 20)) BIG.DFM
print 0 'Done!' BIG.DFM
bigform $((33 << 20)) HUGE.DFM
print 2 "Text greater than 64 MiB: $work/HUGE.DFM" HUGE.DFM
# A form of a gigabyte (sparse: no room taken) is refused without reading it all.
printf TPF0 >huge.dfm
truncate -s 1G huge.dfm
expect 1 'Unexpected ERROR!' --form-text huge.dfm

# PDF files that cannot be written.
print 2 'I/O error 160' --pdf "$work/missing/out.pdf" units/U.PAS
print 2 'I/O error 160' --pdf "$work/units" units/U.PAS
# A source named as the PDF by mistake stays as it was; an earlier PDF is replaced.
echo 'unit keep; end.' >keep.pas
expect 2 'qor-print: --pdf would overwrite keep.pas, which is no PDF' --pdf keep.pas keep.pas
[ "$(cat keep.pas)" = 'unit keep; end.' ] || fail "--pdf overwrote the source"
# An empty PDF name (an unset variable, say) must not send the job to the default printer.
expect 2 'qor-print: --pdf needs a value' --pdf '' units/U.PAS

# Settings files of garbage, without a line break, with one huge line.
settings() {
    export XDG_CONFIG_HOME="$work/config-$1"
    mkdir -p "$XDG_CONFIG_HOME"
    cat >"$XDG_CONFIG_HOME/THEQOR16.INI"
}
bytes 1000000 9 | settings garbage
print 0 'Done!' units/U.PAS
printf '[setup]\nbox=1\n[Directory]\nHelp=/x' | settings unended
print 0 'Done!' units/U.PAS
head -c 1000000 /dev/zero | tr '\0' x | settings oneline
print 0 'Done!' units/U.PAS
# A pipe holds no settings: reading it would wait for a writer for ever.
export XDG_CONFIG_HOME="$work/config-pipe"
mkdir -p "$XDG_CONFIG_HOME"
mkfifo "$XDG_CONFIG_HOME/THEQOR16.INI"
print 0 'Done!' units/U.PAS

echo "every hostile input handled"
