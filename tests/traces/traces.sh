#!/usr/bin/env bash
# Compares trevik-sim's per-tick traces (every record and the sound calls of each tick) with
# the committed ones, or writes them anew with --update (after a deliberate change of
# behaviour or data). Usage: traces.sh [--update] BUILD_DIR
set -euo pipefail
update=0
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
build=$(cd "${1:?usage: traces.sh [--update] BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
sim="$build/run/trevik-sim"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export TREVIK_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The traces are the game as designed: a run folder of its own with Klasyczny=1 and the
# build's data, whatever Opcje.ini the build's run folder holds.
run="$work/run"
mkdir -p "$run"
ln -s "$build/run/Dane" "$run/Dane"
printf '[Dodatki]\r\nKlasyczny=1\r\n' > "$run/Opcje.ini"
failed=0
while IFS='|' read -r name args; do
  name=$(echo "$name" | tr -d ' ')
  case "$name" in ''|'#'*) continue ;; esac
  # Script paths in the case list are taken from the source tree.
  args=$(echo "$args" | sed "s|--script |--script $src/|")
  # shellcheck disable=SC2086
  if ! (cd "$work" && "$sim" --run-dir "$run" $args --trace "$work/$name.jsonl" \
        >/dev/null 2>"$work/$name.err"); then
    echo "FAIL $name: trevik-sim failed"; cat "$work/$name.err"; failed=1; continue
  fi
  committed="$here/$name.trace.gz"
  if [ $update = 1 ]; then
    gzip -9n < "$work/$name.jsonl" > "$committed"
    echo "wrote $committed ($(wc -l < "$work/$name.jsonl") ticks)"
    continue
  fi
  if [ ! -f "$committed" ]; then echo "FAIL $name: no committed trace"; failed=1; continue; fi
  gzip -dc "$committed" > "$work/$name.want"
  if cmp -s "$work/$name.want" "$work/$name.jsonl"; then
    echo "ok   $name ($(wc -l < "$work/$name.jsonl") ticks)"
  else
    # The first tick that differs, field by field.
    line=$(cmp "$work/$name.want" "$work/$name.jsonl" 2>&1 | sed -n "s/.* line \([0-9]*\).*/\1/p" || true)
    echo "FAIL $name: first difference at trace line ${line:-?} (tick $(( ${line:-1} - 1 )))"
    diff <(sed -n "${line:-1}p" "$work/$name.want" | tr ',' '\n') \
         <(sed -n "${line:-1}p" "$work/$name.jsonl" | tr ',' '\n') | head -40 || true
    echo "want $(gzip -dc "$committed" | wc -l) ticks, got $(wc -l < "$work/$name.jsonl")"
    failed=1
  fi
done < "$here/cases.txt"
exit $failed
