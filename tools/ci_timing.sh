# Times the steps of a CI run. Sourced by .ci/run (and usable by hand):
#
#   . tools/ci_timing.sh
#   ci_step "gcc build" ./setup.sh ...     # runs the command, records its times
#   ci_summary                             # one line per step, then the total
#
# Each step records its wall time and the processor time of everything it
# ran (user + system, children included). On a loaded machine the wall time
# says little, while the processor time divided by the number of cores
# estimates the wall time on an otherwise idle machine of that size.
# A failing step ends the run with its status, after the summary so far.

ci_step_names=()
ci_step_wall=()
ci_step_cpu=()
ci_started=$(date +%s.%N)

# The processor time, in seconds, of the shell's finished children so far,
# into the variable named by $1. `times` must run in this shell itself: in a
# pipeline or a command substitution it would report a subshell's children,
# which have not run anything.
ci_children_cpu() {
  local file
  file=$(mktemp)
  times > "$file"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
    total = 0
    for (i = 1; i <= 2; i++) {
      split($i, part, "m"); sub("s", "", part[2]); total += part[1] * 60 + part[2]
    }
    printf "%.1f", total
  }' "$file")"
  rm -f "$file"
}

ci_step() {
  local name=$1
  shift
  local wall0 cpu0 status=0
  wall0=$(date +%s.%N)
  ci_children_cpu cpu0
  echo "==== $name: $*"
  "$@" || status=$?
  local wall1 cpu1
  wall1=$(date +%s.%N)
  ci_children_cpu cpu1
  ci_step_names+=("$name")
  ci_step_wall+=("$(awk -v a="$wall0" -v b="$wall1" 'BEGIN { printf "%.0f", b - a }')")
  ci_step_cpu+=("$(awk -v a="$cpu0" -v b="$cpu1" 'BEGIN { printf "%.0f", b - a }')")
  if [ "$status" -ne 0 ]; then
    echo "==== $name failed (status $status)"
    ci_summary
    exit "$status"
  fi
}

ci_summary() {
  local i
  echo
  echo "CI steps (wall s, processor s on $(nproc) cores):"
  for i in "${!ci_step_names[@]}"; do
    printf '  %-32s %6s %8s\n' "${ci_step_names[$i]}" "${ci_step_wall[$i]}" "${ci_step_cpu[$i]}"
  done
  printf '  %-32s %6s\n' "total" \
    "$(awk -v a="$ci_started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')"
}
