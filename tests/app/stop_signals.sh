#!/usr/bin/env bash
# SIGINT and SIGTERM stop an endless headless run within a second, with the statuses a shell
# gives them (130 and 143); in a window (under a virtual X server, where there is xvfb-run) they
# end the game as Escape does, with status 0.
set -u
game="${1:?usage: stop_signals.sh <path-to-jianghu>}"
data=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# stop SIGNAL WANT READY COMMAND...: starts COMMAND, waits for READY in its output, sends SIGNAL
# and expects status WANT within a second.
stop() {
  local sig=$1 want=$2 ready=$3
  shift 3
  local log="$data/$sig.log"
  "$@" >"$log" 2>&1 &
  pid=$!
  local waited=0
  until grep -q -- "$ready" "$log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
      echo "FAILED: the game did not start ($sig)"
      cat "$log"
      failed=1
      return
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep 0.5  # well into the frame loop
  local t0
  t0=$(now_ms)
  kill "-$sig" "$pid"
  local rc elapsed=0
  while kill -0 "$pid" 2>/dev/null && [ "$elapsed" -lt 3000 ]; do
    sleep 0.02
    elapsed=$(($(now_ms) - t0))
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: SIG$sig did not stop the game within 3 seconds"
    failed=1
    return
  fi
  wait "$pid"
  rc=$?
  pid=
  echo "SIG$sig: status $rc after ${elapsed} ms"
  if [ "$rc" -ne "$want" ] || [ "$elapsed" -gt 1000 ]; then
    echo "FAILED: SIG$sig should stop the game within a second with status $want"
    cat "$log"
    failed=1
  fi
}

stop INT 130 "Ctrl-C stops the game" env SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$data/d"
stop TERM 143 "Ctrl-C stops the game" env SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$data/d"
if command -v xvfb-run >/dev/null 2>&1; then
  # xvfb-run would take a signal itself: the game is started below it by a shell that writes down
  # the game's own process id. The window shows no text, so it is given a few seconds to open.
  pidfile="$data/window.pid"
  env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" \
    sh -c '"$@" & echo $! >"$0"; wait $!' "$pidfile" "$game" --data-dir "$data/w" \
    >"$data/window.log" 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$pidfile" ] && break; sleep 0.1; done
  sleep 3
  game_pid=$(cat "$pidfile" 2>/dev/null)
  if [ -z "$game_pid" ] || ! kill -0 "$game_pid" 2>/dev/null; then
    echo "FAILED: the window run did not start"
    cat "$data/window.log"
    failed=1
  else
    t0=$(now_ms)
    kill -INT "$game_pid"
    wait "$xpid"
    rc=$?
    elapsed=$(($(now_ms) - t0))
    echo "SIGINT in a window: status $rc after ${elapsed} ms"
    if grep -q "running headless" "$data/window.log"; then
      echo "(no window could be opened: the headless answer is checked above)"
    elif [ "$rc" -ne 0 ] || [ "$elapsed" -gt 2000 ]; then
      echo "FAILED: SIGINT should close the window's game like Escape, with status 0"
      cat "$data/window.log"
      failed=1
    fi
  fi
else
  echo "xvfb-run not found: window half skipped"
fi
[ "$failed" -eq 0 ] && echo "stop signal check passed"
exit "$failed"
