# Sourced by the scripts whose steps can run for minutes (a download, a
# build, one long test): every 10 s of a step, a line says it is still
# running, for how long, and how far it got, whether or not the step
# printed anything meanwhile (scripts/run keeps the build's lines in its log
# only, so a busy build would otherwise look like a stalled one):
#   scripts/test: still building (plain) after 2m10s, 42% built

watch_name="scripts/$(basename "$0")"
watcher=""
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true' EXIT

# What the step has got to, read from its log: ctest's "N/M Test"
# lines or the build's "[ NN%]" ones.
progress_of() {  # log
  local done
  done=$(sed -n 's/^ *\([0-9]*\)\/\([0-9]*\) Test .*/\1 of \2 tests done/p' "$1" | tail -n 1)
  [ -n "$done" ] || done=$(sed -n 's/^\[ *\([0-9]*%\)\].*/\1 built/p' "$1" | tail -n 1)
  [ -z "$done" ] || echo ", $done"
}

# The time in microseconds (whole seconds where bash has no EPOCHREALTIME).
now_us() {
  local now=${EPOCHREALTIME:-$SECONDS.000000}
  echo "${now/[.,]/}"
}

watch_log() {  # what, log
  local what=$1 log=$2 start next now left sleeper=""
  trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; exit 0' TERM
  start=$(now_us)
  next=$((start + 10000000))
  # Ends with the command too when it is interrupted: a background job
  # here ignores SIGINT. Sleeps a second at most between those checks, and
  # only up to the next line's time, so that lines keep 10 s apart.
  while kill -0 "$$" 2>/dev/null; do
    now=$(now_us)
    left=$((next - now))
    if [ "$left" -le 0 ]; then
      local elapsed=$(((now - start) / 1000000))
      echo "$watch_name: still $what after $((elapsed / 60))m$((elapsed % 60))s$(progress_of "$log")"
      next=$((next + 10000000))
      continue
    fi
    [ "$left" -le 1000000 ] || left=1000000
    sleep "$((left / 1000000)).$(printf '%06d' $((left % 1000000)))" &
    sleeper=$!
    wait "$sleeper" || true
  done
}

# Watches the log in the background, its lines on the standard output of
# the call (redirect the call to move them), until stop_watch.
start_watch() {  # what, log
  watch_log "$1" "$2" &
  watcher=$!
}

stop_watch() {
  [ -n "$watcher" ] || return 0
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
}

# Runs a command with its output shown and kept in the log, watched;
# returns the command's status.
watched() {  # what, log, command...
  local what=$1 log=$2 status=0
  shift 2
  : >"$log"
  start_watch "$what" "$log"
  "$@" 2>&1 | tee -a "$log" || status=$?
  stop_watch
  return "$status"
}
