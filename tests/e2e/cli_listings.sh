#!/usr/bin/env bash
# qor-print's two listings from the shell: the text form of the sample forms
# exactly as expected, the field listing of a table, and their failures; and
# the picture of a form's layout that --form adds.
# Usage: cli_listings.sh QOR_PRINT SOURCE_DIR
set -euo pipefail
qor_print=$1
data=$2/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

for form in ConfirmReplace Commands MainSDI; do
    "$qor_print" --form-text "$data/forms/$form.dfm" >"$work/$form.txt"
    cmp -s <(tr -d '\r' <"$work/$form.txt") <(tr -d '\r' <"$data/forms/$form.expected.txt") ||
        fail "--form-text $form differs from its expected text"
    [ "$(head -c 200 "$work/$form.txt" | grep -c $'\r$')" -gt 0 ] || fail "$form: lines do not end in CR LF"
done

set +e
"$qor_print" --form-text "$data/forms/damaged.dfm" >"$work/out" 2>"$work/err"
status=$?
set -e
[ $status -eq 1 ] || fail "damaged form: exit $status, not 1"
grep -qx 'Unexpected ERROR!' "$work/err" || fail "damaged form: no Unexpected ERROR!"

"$qor_print" --table "$data/tables/EMPLOYEE.DB" >"$work/table"
printf '%s\n' "$data/tables/EMPLOYEE.DB" ' ' '[ Type -- Size -- Name ]' \
    '1 -- String -- 2 -- Store #' '2 -- SmallInteger -- 6 -- Employee #' \
    '3 -- String -- 20 -- Employee Name' >"$work/expected"
cmp -s "$work/table" "$work/expected" || { diff "$work/expected" "$work/table"; fail "--table listing"; }

set +e
"$qor_print" --table "$data/tables/Thumbs.db" >"$work/out" 2>"$work/err"
status=$?
set -e
[ $status -eq 2 ] || fail "a file that is no table: exit $status, not 2"
grep -qF "$data/tables/Thumbs.db" "$work/err" || fail "the table error does not name the path"

"$qor_print" --help | grep -q -- '--form-text' || fail "--help does not explain --form-text"
"$qor_print" --help | grep -q -- '--form  ' || fail "--help does not explain --form"

# --form follows the form's text by the picture of its layout, one page of its own.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$work/runtime"
cp "$data/forms/ConfirmReplace.dfm" "$work/"
"$qor_print" --pdf "$work/form.pdf" --form "$work/ConfirmReplace.dfm" 2>/dev/null ||
    fail "--form: the print failed"
[ "$(pdfinfo "$work/form.pdf" | awk '/^Pages:/ {print $2}')" -eq 3 ] || fail "--form: not three pages"
pdftotext -f 3 -l 3 "$work/form.pdf" "$work/picture"
grep -q 'UNIT PAGE 1 OF 1' "$work/picture" || fail "--form: the picture has no page header"
grep -q 'Yes to all' "$work/picture" || fail "--form: the picture has no caption"
"$qor_print" --pdf "$work/form.pdf" --no-form "$work/ConfirmReplace.dfm" 2>/dev/null
[ "$(pdfinfo "$work/form.pdf" | awk '/^Pages:/ {print $2}')" -eq 2 ] || fail "--no-form: a picture"
set +e
"$qor_print" --frobnicate x.pas >/dev/null 2>&1
status=$?
set -e
[ $status -eq 2 ] || fail "an unknown option: exit $status, not 2"
echo "listings as expected"
