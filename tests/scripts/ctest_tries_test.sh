#!/usr/bin/env bash
# scripts/ctest-tries on a small ctest project: an entry that passes only on its second try is
# named with the test case that failed, a skipped entry fails a run that requires every peer, and
# a part left out on this machine is named without failing the run.
set -uo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.20)
project(tries NONE)
enable_testing()
add_test(NAME flaky COMMAND sh -c "if [ -f $work/tried ]; then echo ok; else touch $work/tried; echo '[  FAILED  ] Walk.FirstTry (12 ms)'; exit 1; fi")
add_test(NAME steady COMMAND sh -c "echo fine")
add_test(NAME broken COMMAND sh -c "echo '[  FAILED  ] Walk.Always (3 ms)'; exit 1")
add_test(NAME peerless COMMAND sh -c "exit 77")
set_tests_properties(peerless PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME lacking COMMAND sh -c "echo '[ NOT RUN  ] Report.ToASecondAddress: 127.0.0.2 is no loopback address here'")
CM
cmake -S "$work" -B "$work/build" >/dev/null || exit 1
cd "$work/build" || exit 1
failed=0
expect() {  # <what> <command...>: the command succeeds
  local what=$1; shift
  if ! "$@"; then echo "FAILED: $what"; failed=1; fi
}
out=$(TOVO_TEST_PEERS_REQUIRED=1 "$source_root/scripts/ctest-tries" 2>&1); rc=$?
report=$(sed -n '/^== entries that needed their second try ==/,$p' <<<"$out")
expect "the run fails" test "$rc" -ne 0
expect "the flaky entry is named" grep -q '  flaky: passed only on its second try' <<<"$report"
expect "its failed case is named" grep -q '    \[  FAILED  \] Walk.FirstTry$' <<<"$report"
expect "the broken entry is named" grep -q '  broken: failed both tries' <<<"$report"
expect "the steady entry is not named" bash -c '! grep -q steady <<<"$1"' _ "$report"
expect "the skipped entry is named" grep -q 'peerless (Skipped)' <<<"$report"
expect "the part left out on this machine is named" grep -q '^  lacking: Report.ToASecondAddress: 127.0.0.2 is no loopback address here$' <<<"$out"
rm -f "$work/tried"
out=$(env -u TOVO_TEST_PEERS_REQUIRED "$source_root/scripts/ctest-tries" -R 'flaky|steady|peerless|lacking' 2>&1); rc=$?
expect "without required peers a skip and a second try pass the run" test "$rc" -eq 0
expect "a part left out on this machine is named without required peers too" grep -q '^  lacking: Report.ToASecondAddress' <<<"$out"
expect "the second try is still named" grep -q '  flaky: passed only on its second try' <<<"$out"
[ "$failed" -eq 0 ] && echo "ctest-tries: all cases passed"
exit "$failed"
