#!/bin/sh
# Lists the tests of the last CTest run that were skipped, each with its
# reason, from CTest's JUnit file (`ctest --output-junit FILE`):
#   scripts/skipped-tests.sh FILE
# A test counts as skipped when CTest skipped it (a skip return code or a
# skip expression) and also when a test program that passed skipped some of
# its cases: GoogleTest's "[  SKIPPED ]" cases with the message after
# "Skipped", Qt Test's "SKIP   :" lines. A CTest skip without either names
# the last line its test printed. Prints nothing when nothing was skipped or
# the file is missing; always exits 0, so that the test run's status stays.
#
#   Skipped tests (1), with their reasons:
#     PosixFiles.GroupIsKeptWhenOnlyTheOwnerCannotBeSet: giving a file a group its owner is not in needs root
[ -r "${1:-}" ] || exit 0
awk '
function unescape(s) {
  gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
  gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
  return s
}
function attribute(line, name,    m) {
  if (match(line, name "=\"[^\"]*\"")) return unescape(substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3))
  return ""
}
function report(name, reason) {
  sub(/[ \t\r]+$/, "", reason)
  if (reason == "") reason = "(no reason given)"
  lines[++count] = "  " name ": " reason
}
# One output line of a test program.
function output_line(line,    rest) {
  if (line ~ /^\[ RUN      \] /) { gcase = substr(line, 14); collecting = 0; greason = ""; return }
  if (gcase != "" && line ~ /: Skipped$/) { collecting = 1; return }
  if (gcase != "" && index(line, "[  SKIPPED ] " gcase " (") == 1) {
    report(gcase, greason); inner++; gcase = ""; collecting = 0; return
  }
  if (line ~ /^\[       OK \] |^\[  FAILED  \] /) { gcase = ""; collecting = 0; return }
  if (collecting) {
    if (line == "") collecting = 0
    else greason = greason (greason == "" ? "" : " ") line
    return
  }
  if (line ~ /^SKIP   : /) {
    rest = substr(line, 10)
    if (match(rest, /\) /)) report(substr(rest, 1, RSTART), substr(rest, RSTART + 2))
    else report(rest, "")
    inner++
    return
  }
  if (line != "") last = line
}
/<testcase / {
  test = attribute($0, "name"); status = attribute($0, "status")
  skip_message = ""; inner = 0; gcase = ""; collecting = 0; last = ""; in_output = 0
}
/<skipped / { skip_message = attribute($0, "message") }
{
  line = $0
  if (!in_output && (start = index(line, "<system-out>"))) { in_output = 1; line = substr(line, start + 12) }
  if (in_output) {
    if ((end = index(line, "</system-out>"))) { output_line(unescape(substr(line, 1, end - 1))); in_output = 0 }
    else output_line(unescape(line))
  }
}
/<\/testcase>/ {
  if (status == "notrun" && skip_message != "" && inner == 0) report(test, last != "" ? last : skip_message)
}
END {
  if (count == 0) exit
  print ""
  print "Skipped tests (" count "), with their reasons:"
  for (i = 1; i <= count; i++) print lines[i]
}
' "$1"
exit 0
