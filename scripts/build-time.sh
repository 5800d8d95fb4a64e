#!/usr/bin/env bash
# Times a clean build of the tree on two cores, the smallest machine CI may
# have: configures and builds into a scratch folder under `taskset` with ccache
# kept out, then prints the wall and CPU time (user + sys) of the build, the
# wall time per line of C++, the load average before and after, and the ten
# slowest steps from ninja's log.
#
#   scripts/build-time.sh [options]
#     --touch FILE   after the clean build, touch FILE (a path under src/ or
#                    tests/, or relative to the tree) and time the rebuild;
#                    may be given more than once, each timed on its own
#     --cores LIST   the cores to build on (taskset list, default 0,1)
#     --jobs N       parallel jobs (default: the number of cores in LIST)
#     --top N        how many of the slowest steps to show (default 10)
#     --ccache       build through ccache with an empty cache of the run's own
#                    (the clean build fills it; a rebuild after --touch then
#                    shows what the cache saves); without it ccache is off
#     --keep         keep the scratch folder (its path is printed)
#     --src DIR      the tree to build (default: this script's own tree)
#
# The tree's own files are not touched: a `--touch` works on a copy of the
# tree made for the run. The sum of the steps' times counts each step's wall
# time, so with two jobs it is about twice the build's wall time.
set -euo pipefail
here="$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)"

src="$here"
cores="0,1"
jobs=""
top=10
keep=0
use_ccache=0
touches=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --touch) touches+=("$2"); shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --top) top="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --ccache) use_ccache=1; shift ;;
    --src) src="$(cd "$2" && pwd)"; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
if [[ -z "$jobs" ]]; then
  # Count the cores in a taskset list such as 0,1 or 0-3,6.
  jobs=0
  IFS=, read -ra parts <<<"$cores"
  for p in "${parts[@]}"; do
    if [[ "$p" == *-* ]]; then jobs=$((jobs + ${p#*-} - ${p%-*} + 1)); else jobs=$((jobs + 1)); fi
  done
fi
for tool in taskset cmake ninja; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

scratch="$(mktemp -d /tmp/truck-build-time.XXXXXX)"
# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
  if [[ -n "$job" ]]; then
    kill -TERM -- "-$job" 2>/dev/null || true
    wait "$job" 2>/dev/null || true
  fi
  if [[ "$keep" -eq 1 ]]; then
    echo "scratch folder kept: $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The tree as committed plus the working changes, without build folders; a
# copy so that touching a header leaves the real tree alone.
tree="$scratch/src"
mkdir "$tree"
tar -C "$src" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
bin="$scratch/build"

# ccache stays out of the measured figure unless asked for, and then starts
# empty; a compiler launcher set in the environment is dropped as well.
unset CMAKE_CXX_COMPILER_LAUNCHER
if [[ "$use_ccache" -eq 1 ]]; then
  command -v ccache >/dev/null || { echo "ccache is needed for --ccache" >&2; exit 1; }
  export CCACHE_DIR="$scratch/ccache"
  unset CCACHE_DISABLE
  ccache_option=-DTRUCK_CCACHE=ON
else
  export CCACHE_DISABLE=1
  ccache_option=-DTRUCK_CCACHE=OFF
fi
export QT_QPA_PLATFORM=offscreen

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs "$@" on the chosen cores; leaves "wall user sys" (seconds) in $timing
# and the command's output in $scratch/$label.log. The command runs as a job
# of its own, so that an interrupt stops it at once (see cleanup).
job=""
cpu_now() { # user and sys time of the waited-for children, in seconds
  times >"$scratch/times" # a builtin in this shell: a subshell would count its own
  tail -n 1 "$scratch/times" | awk '{
    for (i = 1; i <= 2; i++) { split($i, a, "m"); sub("s", "", a[2]); t[i] = a[1] * 60 + a[2] }
    printf "%.3f %.3f", t[1], t[2] }'
}
timed() {
  local label="$1"; shift
  local start rc=0
  start="$EPOCHREALTIME"
  cpu_now >"$scratch/cpu0"
  # The subshell pins itself, so shell functions run on the cores as well;
  # with job control on it leads a process group of its own.
  set -m
  (taskset -cp "$cores" "$BASHPID" >/dev/null && "$@") >"$scratch/$label.log" 2>&1 &
  job=$!
  set +m
  wait "$job" || rc=$?
  job=""
  cpu_now >"$scratch/cpu1"
  if [[ "$rc" -ne 0 ]]; then
    echo "$label failed; last lines of its output:" >&2
    tail -n 40 "$scratch/$label.log" >&2
    keep=1
    exit 1
  fi
  timing="$(awk -v s="$start" -v e="$EPOCHREALTIME" -v c0="$(cat "$scratch/cpu0")" -v c1="$(cat "$scratch/cpu1")" 'BEGIN {
    split(c0, a, " "); split(c1, b, " "); printf "%.3f %.3f %.3f", e - s, b[1] - a[1], b[2] - a[2] }')"
}

report() {
  local label="$1" wall user sys
  read -r wall user sys <<<"$timing"
  awk -v l="$label" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    printf "%-28s wall %7.1f s (%s)   cpu %7.1f s (user %.1f + sys %.1f)\n",
      l, w, sprintf("%d:%02d", int(w / 60), int(w) % 60), u + s, u, s }'
}

# Slowest steps of the last build from ninja's log (one line per command, even
# when it has several outputs).
slowest() {
  awk -F'\t' -v since="${1:-0}" '
    /^#/ { next }
    $1 >= since {
      key = $1 " " $2 " " $5
      if (key in seen) next
      seen[key] = 1
      printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4
    }' "$bin/.ninja_log" | sort -rn | head -n "$top"
}

# Configures exactly as scripts/common.sh does for build/.
# shellcheck source=scripts/common.sh
source "$tree/scripts/common.sh"
if ! declare -F truck_configure >/dev/null; then
  # An older tree whose common.sh configured build/ inline.
  truck_configure() {
    local dir="$1"; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  }
fi

if rev="$(git -C "$src" rev-parse --short HEAD 2>/dev/null)"; then
  git -C "$src" diff --quiet HEAD || rev="$rev + working changes"
  echo "tree:   $src ($rev)"
else
  echo "tree:   $src"
fi
echo "cores:  $cores, $jobs jobs; machine has $(nproc --all) cores; ccache $([[ "$use_ccache" -eq 1 ]] && echo "on, empty cache" || echo off)"
echo "load before: $(load)"
cd "$tree"
timed configure truck_configure "$bin" "$ccache_option"
report "configure"
timed build cmake --build "$bin" -j"$jobs"
report "clean build"
# The figure that says whether the build keeps fitting as the tree grows: the
# clean build's wall time per line of C++ (src/, tests/, bench/).
lines="$(find src tests bench -name '*.cpp' -o -name '*.h' | xargs cat | wc -l)"
read -r build_wall _ <<<"$timing"
awk -v w="$build_wall" -v n="$lines" 'BEGIN { printf "lines of C++: %d, %.2f ms a line\n", n, w * 1000 / n }'
steps="$(grep -vc '^#' "$bin/.ninja_log" || true)"
cpu_sum="$(awk -F'\t' '!/^#/ { s += $2 - $1 } END { printf "%.1f", s / 1000 }' "$bin/.ninja_log")"
echo "load after:  $(load)"
echo "steps: $steps, sum of their times $cpu_sum s"
echo "slowest $top steps of the clean build:"
slowest 0

for file in "${touches[@]}"; do
  path="$file"
  for prefix in "" src/ tests/; do
    if [[ -e "$tree/$prefix$file" ]]; then path="$prefix$file"; break; fi
  done
  if [[ ! -e "$tree/$path" ]]; then
    echo "no such file to touch: $file" >&2
    exit 1
  fi
  # ninja's log is in milliseconds from the start of the build it records.
  sleep 1
  touch "$tree/$path"
  cp "$bin/.ninja_log" "$scratch/ninja_log.before"
  echo
  echo "load before: $(load)"
  timed "touch" cmake --build "$bin" -j"$jobs"
  report "after touching $path"
  echo "load after:  $(load)"
  echo "steps rebuilt: $(($(grep -vc '^#' "$bin/.ninja_log") - $(grep -vc '^#' "$scratch/ninja_log.before")))"
  echo "slowest $top steps of the rebuild:"
  # The rebuild's lines are the ones added to the log.
  tail -n +"$(($(wc -l <"$scratch/ninja_log.before") + 1))" "$bin/.ninja_log" >"$scratch/ninja_log.rebuild"
  awk -F'\t' '{ k = $1 " " $2 " " $5; if (k in seen) next; seen[k] = 1; printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4 }' \
    "$scratch/ninja_log.rebuild" | sort -rn | head -n "$top"
done
