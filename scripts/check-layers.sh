#!/usr/bin/env bash
# Fails when a lower layer of the game includes a higher one. Layers, lowest first:
# platform <- common <- assets, sound (side by side, neither includes the other) <- sim
# <- render <- shell. Only platform/ may include SDL. Usage: check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
files=$(find platform common game \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort || true)
[ -n "$files" ] || { echo "check-layers: no sources under $root" >&2; exit 2; }
# shellcheck disable=SC2086
awk '
  function layer(path) {
    if (path ~ /^platform\//) return "platform"
    if (path ~ /^common\//) return "common"
    if (path ~ /^game\/assets\//) return "assets"
    if (path ~ /^game\/sound\//) return "sound"
    if (path ~ /^game\/sim\//) return "sim"
    if (path ~ /^game\/render\//) return "render"
    if (path ~ /^game\/shell\//) return "shell"
    return ""
  }
  BEGIN {
    rank["platform"] = 0; rank["common"] = 1; rank["assets"] = 2; rank["sound"] = 2
    rank["sim"] = 3; rank["render"] = 4; rank["shell"] = 5
    bad = 0
  }
  /^[ \t]*#[ \t]*include[ \t]*[<"]SDL/ && layer(FILENAME) != "platform" {
    printf "%s:%d: only platform/ includes SDL: %s\n", FILENAME, FNR, $0; bad = 1
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    from = layer(FILENAME); to = layer(target)
    if (from == "" || to == "" || from == to) next
    if (rank[to] >= rank[from]) {
      printf "%s:%d: %s must not include %s (%s)\n", FILENAME, FNR, from, to, target; bad = 1
    }
  }
  END { exit bad }
' $files
echo "check-layers: platform <- common <- assets, sound <- sim <- render <- shell holds"
