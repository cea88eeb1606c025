#!/usr/bin/env bash
# The command line is read strictly: each bad value names the option, the value and what is
# expected, shows the usage and ends with status 2; a screenshot that cannot be written ends
# with its cause and status 1.
set -u
game="${1:?usage: command_line.sh <path-to-jianghu>}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
: > "$data/a-file"
failed=0 count=0

# check STATUS MESSAGE ARGS...: the game run with ARGS ends with STATUS and prints MESSAGE
# (and the usage, for status 2).
check() {
  local want=$1 message=$2
  shift 2
  count=$((count + 1))
  local out rc
  out=$(timeout 60 "$game" "$@" 2>&1)
  rc=$?
  local ok=1
  [ "$rc" -eq "$want" ] || ok=0
  [ -z "$message" ] || grep -qF -- "$message" <<<"$out" || ok=0
  if [ "$want" -eq 2 ] && ! grep -q "^usage: jianghu" <<<"$out"; then ok=0; fi
  if [ "$ok" -eq 0 ]; then
    echo "FAILED: jianghu $*: status $rc (want $want, message \"$message\"), output:"
    echo "$out" | head -5
    failed=1
  fi
}

check 2 "--frames: 'abc' is not a whole number from 0 to 2147483647" --frames abc
check 2 "--frames: '1e12' is not a whole number" --frames 1e12
check 2 "--frames: '10abc' is not a whole number" --frames 10abc
check 2 "--frames: '0x10' is not a whole number" --frames 0x10
check 2 "--frames: '-1' is not a whole number" --frames -1
check 2 "--frames: ' 5' is not a whole number" --frames " 5"
check 2 "--frames: '2147483648' is not a whole number" --frames 2147483648
check 2 "--frames needs a value" --frames
check 2 "--seed: 'abc' is not a whole number from 0 to 18446744073709551615" --seed abc
check 2 "--seed: '-1' is not a whole number" --seed -1
check 2 "--seed: '1.5' is not a whole number" --seed 1.5
check 2 "--seed: '18446744073709551616' is not a whole number" --seed 18446744073709551616
check 2 "--screenshot needs --frames N with N of 1 or more" --screenshot shot.png
check 2 "--screenshot needs --frames N with N of 1 or more" --screenshot shot.png --frames 0
check 2 "--scene: expected a scene name, not ''" --scene ""
check 2 "unknown option '--bogus'" --headless --bogus
check 2 "unknown option 'fight'" fight
check 0 "usage: jianghu" --help
check 0 "" --headless --frames 2 --seed 18446744073709551615 --data-dir "$data/d"
check 1 "missing scenes asset 'no_such_scene'" --headless --frames 1 --scene no_such_scene \
  --data-dir "$data/d"
check 1 "Not a directory" --headless --frames 1 --screenshot shot.png --data-dir "$data/a-file"

[ "$failed" -eq 0 ] && echo "command line check passed ($count cases)"
exit "$failed"
