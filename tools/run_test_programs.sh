#!/usr/bin/env bash
# Runs every test program of a build once as one process, all its tests in
# turn (ctest runs each test in a process of its own, which hides a test that
# leaves process-wide state behind for the next). The programs run side by
# side, as many at once as there are cores ($SORVELIN_TEST_JOBS to choose).
# The census programs (sorvelin_slow_tests_*) are left out, as in the default
# test run. Each runs in the build folder, as ctest runs them (some write work
# files there).
#
#   tools/run_test_programs.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
jobs=${SORVELIN_TEST_JOBS:-$(nproc)}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

run_one() {
  local build=$1 results=$2 program=$3 name
  name=$(basename "$program")
  if (cd "$build" && QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program" --gtest_brief=1) \
       > "$results/$name.log" 2>&1; then
    touch "$results/$name.passed"
  else
    touch "$results/$name.failed"
  fi
}
export -f run_one

find "$build" -type f -perm -u+x -name 'sorvelin_tests_*' | sort |
  xargs -r -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$results" {}

passed=0
failed=0
for log in "$results"/*.log; do
  name=$(basename "$log" .log)
  if [ -e "$results/$name.passed" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "---- $name failed as one process:" >&2
    tail -40 "$log" >&2
  fi
done
echo "one-process: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
