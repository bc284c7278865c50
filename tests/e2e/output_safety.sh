#!/usr/bin/env bash
# qor-print's output is never lost or left half written, as a user would try
# it: interrupted, run twice at once, aimed at a FIFO, on a full disk, with a
# read-only settings folder, on a queue that does not exist.
# Usage: output_safety.sh QOR_PRINT SOURCE_DIR plain|root|cups
#   plain  needs nothing special
#   root   mounts small tmpfs folders (skipped with 77 unless root)
#   cups   prints through the test scheduler (skipped with 77 without one)
set -euo pipefail
qor_print=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
mode=$3
skip=77

work=$(mktemp -d)
mounts=()
cleanup() {
    for m in "${mounts[@]+"${mounts[@]}"}"; do umount -l "$m" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
fail() {
    echo "$*"
    [ -f "$work/err" ] && cat "$work/err"
    exit 1
}

# run STATUS ARGS...: qor-print ends with STATUS; its standard error is in err.
run() {
    local status=$1
    shift
    set +e
    timeout 120 "$qor_print" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    set -e
    [ $got -ne 124 ] || fail "qor-print $*: did not end"
    [ $got -eq "$status" ] || fail "qor-print $*: exit $got, not $status"
}
has_line() { grep -qxF -- "$1" "$work/err" || fail "no line '$1'"; }
mount_tmpfs() { # DIR OPTIONS
    mkdir -p "$1"
    mount -t tmpfs -o "$2" tmpfs "$1"
    mounts+=("$1")
}
# A unit of some 32 KB, and a project naming it many times: a
# print that takes a while.
make_long_project() {
    perl -e 'print "unit Big;\n\ninterface\n\nimplementation\n\n";
             for my $i (1 .. 660) { print "procedure P$i; begin Writeln(\x27line $i\x27); end;\n" }
             print "end.\n"' | head -c 32700 >"$work/BIG.PAS"
    {
        echo "program Long;"
        echo "uses"
        for i in $(seq 1 40); do echo "  Big$i in 'BIG.PAS',"; done
        echo "  Last in 'BIG.PAS';"
        echo "begin end."
    } >"$work/LONG.DPR"
}
earlier='%PDF-1.4 the earlier file, which must stay whole'
temporaries() { find "$1" -maxdepth 1 -name '.*.pdf.*' | wc -l; }
# SIGNAL:STATUS then qor-print's arguments: starts the print, sends the signal
# once its second page is reported, and fails unless the run ends with STATUS.
interrupt_while_printing() {
    local signal=$1 pid status
    shift
    set +e
    "$qor_print" "$@" 2>"$work/err" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q ': page 1 2' "$work/err" && break
        sleep 0.05
    done
    grep -q ': page 1 2' "$work/err" || fail "SIG${signal%:*}: the print did not get going"
    kill -"${signal%:*}" $pid
    wait $pid
    status=$?
    set -e
    [ $status -eq "${signal#*:}" ] || fail "SIG${signal%:*}: exit $status, not ${signal#*:}"
}

case $mode in
plain)
    make_long_project
    printf 'unit One;\nend.\n' >ONE.PAS

    # Interrupted while printing: the earlier PDF stays whole, nothing is left
    # beside it (not even after SIGKILL: the new file has no name until it is
    # complete), and the exit status tells which signal ended the run.
    for signal in INT:130 TERM:143 HUP:129 KILL:137; do
        echo "$earlier" >long.pdf
        interrupt_while_printing "$signal" --pdf long.pdf LONG.DPR
        [ "$(cat long.pdf)" = "$earlier" ] || fail "SIG${signal%:*}: the earlier PDF was changed"
        [ "$(temporaries "$work")" -eq 0 ] || fail "SIG${signal%:*}: a temporary PDF was left"
    done

    # A reader of the report that goes away: the run ends as by SIGPIPE,
    # leaving the earlier PDF and nothing else.
    echo "$earlier" >long.pdf
    set +e
    "$qor_print" --pdf long.pdf LONG.DPR 2>&1 | head -c 10 >/dev/null
    status=${PIPESTATUS[0]}
    set -e
    [ "$status" -eq 141 ] || fail "SIGPIPE: exit $status, not 141"
    [ "$(cat long.pdf)" = "$earlier" ] || fail "SIGPIPE: the earlier PDF was changed"
    [ "$(temporaries "$work")" -eq 0 ] || fail "SIGPIPE: a temporary PDF was left"

    # A file-size limit is an I/O error with its reason, not a signal.
    echo "$earlier" >long.pdf
    set +e
    (ulimit -f 100 && exec "$qor_print" --pdf long.pdf LONG.DPR) >/dev/null 2>"$work/err"
    status=$?
    set -e
    [ $status -eq 2 ] || fail "file-size limit: exit $status, not 2"
    has_line 'I/O error 101'
    has_line "Cannot write $work/long.pdf: File too large"
    [ "$(cat long.pdf)" = "$earlier" ] || fail "file-size limit: the earlier PDF was changed"
    [ "$(temporaries "$work")" -eq 0 ] || fail "file-size limit: a temporary PDF was left"

    # A replaced PDF keeps its mode; a new one gets the usual mode.
    echo "$earlier" >private.pdf
    chmod 0600 private.pdf
    run 0 --pdf private.pdf ONE.PAS
    [ "$(stat -c %a private.pdf)" = 600 ] || fail "the mode became $(stat -c %a private.pdf)"
    (umask 022 && run 0 --pdf fresh.pdf ONE.PAS)
    [ "$(stat -c %a fresh.pdf)" = 644 ] || fail "a new PDF has mode $(stat -c %a fresh.pdf)"

    # A failed command leaves the earlier PDF, and no PDF where there was none.
    printf 'program Broken;\nuses\n  A in '\''ONE.PAS'\'',\n  B in '\''HUGE.PAS'\'';\nbegin end.\n' >BROKEN.DPR
    head -c 40000 /dev/zero >HUGE.PAS  # no text: refused, the command fails
    echo "$earlier" >broken.pdf
    run 2 --pdf broken.pdf BROKEN.DPR
    [ "$(cat broken.pdf)" = "$earlier" ] || fail "a failed command replaced the earlier PDF"
    run 2 --pdf none.pdf BROKEN.DPR
    [ ! -e none.pdf ] || fail "a failed command left a PDF where there was none"

    # Without a session runtime folder, the private one is made without
    # following a link or changing a folder that is there.
    mkdir -p "$work/tmp" "$work/victim"
    chmod 0755 "$work/victim"
    ln -s "$work/victim" "$work/tmp/qor-print-runtime-$(id -u)"
    (unset XDG_RUNTIME_DIR && TMPDIR="$work/tmp" run 0 --pdf runtime.pdf ONE.PAS)
    [ "$(stat -c %a "$work/victim")" = 755 ] || fail "a linked folder's mode was changed"
    [ -L "$work/tmp/qor-print-runtime-$(id -u)" ] || fail "the planted link was replaced"
    rm "$work/tmp/qor-print-runtime-$(id -u)"
    mkdir -m 0755 "$work/tmp/qor-print-runtime-$(id -u)"
    (unset XDG_RUNTIME_DIR && TMPDIR="$work/tmp" run 0 --pdf runtime.pdf ONE.PAS)
    [ "$(stat -c %a "$work/tmp/qor-print-runtime-$(id -u)")" = 755 ] ||
        fail "a folder that was there had its mode changed"
    ! grep -q 'QStandardPaths' "$work/err" || fail "the runtime folder was not private"

    # Two runs on one target at once leave one whole PDF: one run's or the other's.
    set +e
    "$qor_print" --pdf both.pdf ONE.PAS 2>/dev/null &
    one=$!
    "$qor_print" --pdf both.pdf --numbered BIG.PAS 2>/dev/null &
    big=$!
    wait $one && wait $big || fail "one of two runs at once failed"
    set -e
    pages=$(pdfinfo both.pdf | awk '/^Pages:/ { print $2 }')
    text=$(pdftotext both.pdf -)
    if [ "$pages" = 1 ]; then
        grep -q 'unit One;' <<<"$text" || fail "one page, but not ONE.PAS"
        ! grep -q 'procedure P1;' <<<"$text" || fail "ONE.PAS mixed with BIG.PAS"
    else
        [ "$(grep -c 'RUNNING PAGE' <<<"$text")" = "$pages" ] || fail "a page of both.pdf lost its header"
        ! grep -q 'unit One;' <<<"$text" || fail "BIG.PAS mixed with ONE.PAS"
    fi
    [ "$(temporaries "$work")" -eq 0 ] || fail "two runs left a temporary PDF"

    # A FIFO is refused at once, by name; it would block the run for ever.
    mkfifo fifo.pdf
    run 2 --pdf fifo.pdf ONE.PAS
    has_line 'I/O error 160'
    grep -qF "$work/fifo.pdf" "$work/err" || fail "the FIFO is not named"

    # The system's paper.
    PAPERSIZE=letter run 0 --pdf letter.pdf ONE.PAS
    pdfinfo letter.pdf | grep -q '612 x 792 pts' || fail "PAPERSIZE=letter did not give Letter"
    PAPERSIZE=a4 run 0 --pdf a4.pdf ONE.PAS
    pdfinfo a4.pdf | grep -q '595 x 842 pts' || fail "PAPERSIZE=a4 did not give A4"

    # Qt's own warnings stay out of the report unless asked for.
    mkdir -m 0755 runtime
    XDG_RUNTIME_DIR="$work/runtime" run 0 --pdf quiet.pdf ONE.PAS
    ! grep -q 'QStandardPaths' "$work/err" || fail "a Qt warning reached standard error"
    XDG_RUNTIME_DIR="$work/runtime" QOR_DEBUG=1 run 0 --pdf quiet.pdf ONE.PAS
    grep -q 'QStandardPaths' "$work/err" || fail "QOR_DEBUG did not show Qt's warning"

    # The help and the version on a full device, as the listings.
    for option in --help --version; do
        set +e
        "$qor_print" $option >/dev/full 2>"$work/err"
        status=$?
        set -e
        [ $status -eq 2 ] || fail "$option to a full device: exit $status, not 2"
        has_line 'qor-print: cannot write to standard output: No space left on device'
    done

    # The listings on a full device and on a closed pipe.
    data=$source_dir/tests/data
    for listing in "--table $data/tables/EMPLOYEE.DB" "--form-text $data/forms/Commands.dfm"; do
        # shellcheck disable=SC2086
        set +e
        "$qor_print" $listing >/dev/full 2>"$work/err"
        status=$?
        set -e
        [ $status -eq 2 ] || fail "$listing to a full device: exit $status, not 2"
        has_line 'qor-print: cannot write to standard output: No space left on device'
        set +e
        # shellcheck disable=SC2086
        perl -e 'pipe(R, W); close R; open STDOUT, ">&W"; exec @ARGV' "$qor_print" $listing \
            2>"$work/err"
        status=$?
        set -e
        [ $status -eq 2 ] || fail "$listing to a closed pipe: exit $status, not 2"
        has_line 'qor-print: cannot write to standard output: Broken pipe'
    done
    ;;
root)
    if [ "$(id -u)" -ne 0 ]; then
        echo "mounting tmpfs folders needs root"
        exit $skip
    fi
    make_long_project

    # A full disk: the old platform's disk write error, on a line of its own
    # even in the middle of a progress line, the file named beneath it; the
    # earlier file stays whole and no temporary file is left.
    mount_tmpfs "$work/full" size=64k
    echo "$earlier" >full/long.pdf
    run 2 --pdf full/long.pdf LONG.DPR
    has_line 'I/O error 101'
    has_line "Cannot write $work/full/long.pdf: No space left on device"
    [ "$(cat full/long.pdf)" = "$earlier" ] || fail "the earlier PDF was changed"
    [ "$(ls -A full)" = long.pdf ] || fail "left on the full disk: $(ls -A full)"

    # A planted link in a shared sticky folder: one of another user's is
    # never followed, one of the user's own is; a link to a file that is no
    # PDF is refused. Whatever is refused stays as it was.
    mkdir -m 1777 "$work/shared"
    printf 'unit One;\nend.\n' >ONE.PAS
    echo "$earlier" >"$work/victim.pdf"
    printf 'program Victim;\n' >"$work/victim.pas"
    ln -s "$work/victim.pdf" "$work/shared/others.pdf"
    chown -h nobody "$work/shared/others.pdf"
    run 2 --pdf "$work/shared/others.pdf" ONE.PAS
    has_line 'I/O error 160'
    [ "$(cat "$work/victim.pdf")" = "$earlier" ] || fail "another user's link was followed"
    ln -s "$work/victim.pas" "$work/shared/source.pdf"
    run 2 --pdf "$work/shared/source.pdf" ONE.PAS
    [ "$(cat "$work/victim.pas")" = 'program Victim;' ] || fail "a link to a source was followed"
    ln -s "$work/victim.pdf" "$work/shared/own.pdf"
    run 0 --pdf "$work/shared/own.pdf" ONE.PAS
    pdftotext "$work/victim.pdf" - | grep -q 'unit One;' || fail "the user's own link was not followed"
    [ -L "$work/shared/own.pdf" ] || fail "the user's own link was replaced"

    # A replaced PDF keeps its group.
    echo "$earlier" >grouped.pdf
    chgrp nogroup grouped.pdf
    chmod 0640 grouped.pdf
    run 0 --pdf grouped.pdf ONE.PAS
    [ "$(stat -c %G:%a grouped.pdf)" = nogroup:640 ] || fail "group and mode became $(stat -c %G:%a grouped.pdf)"

    # A read-only settings folder with no settings file: qor-print only reads
    # the settings, so nothing is reported and the print goes on.
    mount_tmpfs "$work/readonly" ro,size=16k
    printf 'unit One;\nend.\n' >ONE.PAS
    XDG_CONFIG_HOME="$work/readonly" run 0 --pdf one.pdf ONE.PAS
    ! grep -q 'Unable to write' "$work/err" || fail "qor-print tried to write the settings"
    has_line 'Done!'
    pdftotext one.pdf - | grep -q 'unit One;' || fail "nothing printed with read-only settings"
    ;;
cups)
    if [ -z "${QOR_TEST_QUEUE:-}" ] || [ -z "${QOR_JOB_DIR:-}" ] || [ "$(id -u)" -ne 0 ]; then
        echo "no CUPS test queue (scripts/cups-test-env sets one up), or not root"
        exit $skip
    fi
    # A full temporary folder does not touch a job: it is streamed to the scheduler.
    mount_tmpfs "$work/tmp" size=4k
    head -c 4096 /dev/zero >"$work/tmp/filler" 2>/dev/null || true
    printf 'unit Streamed;\nend.\n' >STREAMED.PAS
    before=$(ls "$QOR_JOB_DIR" | wc -l)
    TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp/runtime" run 0 --printer "$QOR_TEST_QUEUE" STREAMED.PAS
    has_line 'Done!'
    for _ in $(seq 1 120); do
        [ "$(ls "$QOR_JOB_DIR" | wc -l)" -gt "$before" ] && break
        sleep 0.5
    done
    job=$(ls "$QOR_JOB_DIR" | sort -n | tail -n 1)
    pdftotext "$QOR_JOB_DIR/$job" - | grep -q 'unit Streamed;' || fail "the job did not arrive whole"

    # An interrupted run withdraws the job it was sending: none stays waiting
    # for the rest of its document.
    make_long_project
    for signal in INT:130 TERM:143 HUP:129; do
        interrupt_while_printing "$signal" --printer "$QOR_TEST_QUEUE" LONG.DPR
        for _ in $(seq 1 100); do
            [ -z "$(lpstat -o "$QOR_TEST_QUEUE")" ] && break
            sleep 0.2
        done
        [ -z "$(lpstat -o "$QOR_TEST_QUEUE")" ] ||
            fail "SIG${signal%:*}: a job was left waiting: $(lpstat -o "$QOR_TEST_QUEUE")"
    done

    # A queue that does not exist is named, with the scheduler's reason.
    run 2 --printer qor_no_such_queue STREAMED.PAS
    has_line 'I/O error 2'
    grep -q '^Print queue qor_no_such_queue: .' "$work/err" || fail "the queue is not named"
    ! grep -q 'QPainter' "$work/err" || fail "Qt's message leaked"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
echo "ok"
