#!/usr/bin/env bash
# Prints the example project with qor-print, as a new user would, and reads the
# output back: one PDF file, or the jobs a CUPS queue kept as PDF files.
# Usage: print_example.sh QOR_PRINT SOURCE_DIR pdf|cups
set -euo pipefail
qor_print=$1
source_dir=$2
mode=$3
skip=77

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples/shop" "$work/shop"
export XDG_CONFIG_HOME="$work/config"
flags=(--summary --db-structure --numbered --boxes)

case $mode in
pdf)
    set +e
    "$qor_print" --pdf "$work/shop.pdf" "${flags[@]}" "$work/shop/SHOP.DPR" 2>"$work/status"
    status=$?
    set -e
    pdftotext -layout "$work/shop.pdf" "$work/text"
    ;;
cups)
    if [ -z "${QOR_TEST_QUEUE:-}" ] || [ -z "${QOR_JOB_DIR:-}" ]; then
        echo "no CUPS test queue (scripts/cups-test-env sets one up)"
        exit $skip
    fi
    before=$(ls "$QOR_JOB_DIR" | wc -l)
    set +e
    "$qor_print" --printer "$QOR_TEST_QUEUE" "${flags[@]}" "$work/shop/SHOP.DPR" 2>"$work/status"
    status=$?
    set -e
    # Seven print documents: project, two units, two summaries, the form and the table.
    for _ in $(seq 1 120); do
        [ "$(ls "$QOR_JOB_DIR" | wc -l)" -ge $((before + 7)) ] && break
        sleep 0.5
    done
    : >"$work/text"
    for job in $(ls "$QOR_JOB_DIR" | sort -n | tail -n +$((before + 1))); do
        pdftotext -layout "$QOR_JOB_DIR/$job" - >>"$work/text"
    done
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

cat "$work/status"
[ "$status" -eq 0 ] || { echo "qor-print ended with status $status"; exit 1; }
tail -n 1 "$work/status" | grep -qx 'Done!' || { echo "the command did not end with Done!"; exit 1; }

# The documents in order, by the titles of their page headers.
titles=$(grep -o '\[UNIT PAGE [0-9]* OF [0-9]*\] \[[^]]* - ' "$work/text" |
    sed -E 's/.*\] \[(.*) - $/\1/; s#.*/##' | uniq | tr '\n' ' ')
expected="SHOP.DPR PRICING.PAS SUMMARY CUSTOMERS.PAS SUMMARY CUSTOMERS.DFM CUSTOMER.DB "
if [ "$titles" != "$expected" ]; then
    echo "documents: $titles"
    echo "expected:  $expected"
    exit 1
fi

# The running page counts on across all documents: 1, 2, 3, ...
pages=$(grep -o 'RUNNING PAGE #[0-9]*' "$work/text" | grep -o '[0-9]*$' | tr '\n' ' ')
count=$(echo "$pages" | wc -w)
[ "$pages" = "$(seq -s ' ' 1 "$count") " ] || { echo "running pages: $pages"; exit 1; }

# A little of each document's body.
for text in 'program Shop;' 'function NetPrice' 'SUMMARY of' '\[ The Procedure List \]' \
    'TableName = .CUSTOMER.DB.' 'The next BitMap Code not printed' \
    '\[ Type -- Size -- Name \]' '2 -- String -- 30 -- Name' 'QOR 16BIT VERSION 2.0|QOR 16bit Version 2.0'; do
    grep -Eq "$text" "$work/text" || { echo "missing in the output: $text"; exit 1; }
done
if grep -q '^ *[0-9]* *[0-9A-F]\{64\}$' "$work/text"; then
    echo "image data was printed"
    exit 1
fi
[ -z "$(ls "$work/shop" | grep -F '.$$$')" ] || { echo "a temporary form file was left"; exit 1; }
echo "printed $count pages in order"
