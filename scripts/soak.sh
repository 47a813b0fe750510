#!/usr/bin/env bash
# The soak of the live show: plays it under a fresh Xvfb server (dummy audio)
# for SOAK_MINUTES (default 20) while pressing the review keys at random, a few
# seconds apart (seeks, pauses, single steps, loops, F1, F12), and prints once a
# minute its resident memory, open file descriptors and the OpenGL objects alive
# (the program's VANTARIS_REPORT_OBJECTS lines) as they stand at the minute's
# end. The first minute is the first pass: it visits the whole show (every
# stage loaded and let go) and presses every key a few times. After it none of
# the figures may grow past the largest of the first pass (resident memory
# within SOAK_RSS_SLACK_KB, 5 MB), judged on each minute's least of each.
# The show is kept from its end: once it stands at SOAK_LAST_ORDER (48, a few
# orders before the tune ends), by a seek or by playing on, Home follows.
#   scripts/soak.sh [PROGRAM]      (default build/bin/vantaris; data from res/)
set -uo pipefail
cd "$(dirname "$0")/.."

minutes=${SOAK_MINUTES:-20}
last_order=${SOAK_LAST_ORDER:-48}
rss_slack_kb=${SOAK_RSS_SLACK_KB:-5120}
bin=$(realpath "${1:-build/bin/vantaris}")
data=$(realpath res 2>/dev/null)
readonly kReportSeconds=5

source tests/e2e/xvfb_session.sh

if [[ -z "${INSIDE_XVFB:-}" ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
  done
  [[ -x "$bin" ]] || missing "no program $bin (make build first)"
  [[ -e "$data/filter.pfarc" ]] || missing "no data set in res/ (make build makes it)"
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi

wait_x_server || { echo "FAILED: the X server $DISPLAY did not answer within 30 s"; exit 1; }

enter_scratch_folder

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 VANTARIS_REPORT_OBJECTS=$kReportSeconds
start -mode 320x240 -nofs -rootpath "$data"
main=$(wait_window '^Vantaris Tessary$' 60) || fail "no window \"Vantaris Tessary\""
answer_dialogs 3  # the warning of a software renderer
wait_log_lines 1 30 "alive at" || fail "no object report from the program (VANTARIS_REPORT_OBJECTS)"

# The order the show stands at: the last seek's or report's line.
current_order() {
  grep -oE 'at order [0-9]+|alive at [0-9]+:' "$log" | tail -1 | grep -oE '[0-9]+' | head -1
}

# Back to the start when the show has come near its end.
keep_from_the_end() {
  local order
  order=$(current_order)
  if [[ -n "$order" ]] && ((order >= last_order)); then press_on "$main" Home; fi
}

# The keys pressed at random: seeks weigh most, as they load and let go most.
readonly keys=(Right Right Left Next Prior Home space space period l l F1 F12)

# Resident kB, descriptors, then the last report's textures, lists and buffers.
sample() {
  local rss fds objects
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  fds=$(find "/proc/$pid/fd" -mindepth 1 2>/dev/null | wc -l)
  objects=$(grep -E 'alive at .*textures' "$log" | tail -1 |
    sed -E 's/.*: (-?[0-9]+) textures, (-?[0-9]+) display lists, (-?[0-9]+) buffers/\1 \2 \3/')
  echo "$rss $fds $objects"
}

# The first pass: the whole show by Page Down, then every key of the random
# phase a few times (screenshots are written on threads of their own, and each
# new thread may take memory of its own for the rest of the run).
first_pass() {
  press_on "$main" Home
  for ((i = 0; i < last_order / 4; i++)); do
    press_on "$main" Next
    sleep 0.5
  done
  press_on "$main" Home
  for ((i = 0; i < 3; i++)); do
    for key in l Right l l F1 F12 F1 F12 space period space Prior Left; do
      press_on "$main" "$key"
      sleep 0.5
    done
  done
}

# Each figure of array $2 kept in array $1 when $1 has none yet or when it
# compares to $1's as $3 asks ('>': the largest is kept, '<': the smallest).
keep() {
  local -n into=$1 from=$2
  for ((i = 0; i < 5; i++)); do
    if [[ -z "${into[i]:-}" ]] || ((from[i] $3 into[i])); then into[i]=${from[i]}; fi
  done
}

printf '%6s %10s %5s %9s %6s %8s\n' minute rss_kB fds textures lists buffers
first_pass
declare -a first=()
failed=0
for ((minute = 1; minute <= minutes; minute++)); do
  declare -a largest=() least=()
  end=$((SECONDS + 60))
  while ((SECONDS < end)); do
    alive || fail "the program ended in minute $minute"
    if ((minute > 1)); then
      press_on "$main" "${keys[RANDOM % ${#keys[@]}]}"
      sleep 0.5
    fi
    keep_from_the_end
    read -r -a now < <(sample)
    ((${#now[@]} == 5)) || fail "no object report from the program (VANTARIS_REPORT_OBJECTS)"
    keep largest now '>'
    keep least now '<'
    sleep $((1 + RANDOM % 4))
  done
  # A figure that grows stays up between the moments it is busy (a screenshot
  # being written holds a file open for a moment): the minute's least counts.
  verdict=
  if ((minute == 1)); then
    first=("${largest[@]}")
  else
    limits=($((first[0] + rss_slack_kb)) "${first[1]}" "${first[2]}" "${first[3]}" "${first[4]}")
    for ((i = 0; i < 5; i++)); do
      ((least[i] <= limits[i])) || verdict=" grew"
    done
  fi
  printf '%6d %10d %5d %9d %6d %8d%s\n' "$minute" "${now[@]}" "$verdict"
  [[ -n "$verdict" ]] && failed=1
done

end_with_escape "$main"
if ((failed)); then
  echo "FAILED: a figure grew after the first pass (its largest: ${first[*]})"
  exit 1
fi
echo "passed: ${minutes} minutes, nothing grew after the first pass"
