# Sourced by the scripts whose steps can be silent for minutes (a download,
# a link, one long test): after every 10 s without a line in a step's log,
# a line says the step is still running, for how long, and how far it got:
#   scripts/test: still building (plain) after 2m10s, 42% built

watch_name="scripts/$(basename "$0")"
watcher=""
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true' EXIT

# What a silent step has got to, read from its log: ctest's "N/M Test"
# lines or the build's "[ NN%]" ones.
progress_of() {  # log
  local done
  done=$(sed -n 's/^ *\([0-9]*\)\/\([0-9]*\) Test .*/\1 of \2 tests done/p' "$1" | tail -n 1)
  [ -n "$done" ] || done=$(sed -n 's/^\[ *\([0-9]*%\)\].*/\1 built/p' "$1" | tail -n 1)
  [ -z "$done" ] || echo ", $done"
}

watch_log() {  # what, log
  local what=$1 log=$2 start=$SECONDS quiet_since=$SECONDS size last_size=-1 sleeper=""
  trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; exit 0' TERM
  # Ends with the command too when it is interrupted: a background job
  # here ignores SIGINT.
  while kill -0 "$$" 2>/dev/null; do
    sleep 1 &
    sleeper=$!
    wait "$sleeper" || true
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [ "$size" != "$last_size" ]; then
      last_size=$size
      quiet_since=$SECONDS
    elif [ $((SECONDS - quiet_since)) -ge 10 ]; then
      local elapsed=$((SECONDS - start))
      echo "$watch_name: still $what after $((elapsed / 60))m$((elapsed % 60))s$(progress_of "$log")"
      quiet_since=$SECONDS
    fi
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

# Runs a command with its output shown and kept in the log, watched for
# silence; returns the command's status.
watched() {  # what, log, command...
  local what=$1 log=$2 status=0
  shift 2
  : >"$log"
  start_watch "$what" "$log"
  "$@" 2>&1 | tee -a "$log" || status=$?
  stop_watch
  return "$status"
}
