#!/usr/bin/env bash
# Fails when a lower layer of the game includes a higher one. Layers, lowest first:
# platform <- common <- assets, sound (side by side, neither includes the other) <- sim
# <- render <- shell. Only platform/ may include SDL. Includes written relative to the
# including file count by the file they reach. Usage: check-layers.sh [SOURCE_ROOT]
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
  # Folder of a path, "" for a file at the root.
  function folder(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
  # A path with its "." and ".." steps worked out; "" when it leaves the root.
  function normal(path,   parts, n, i, out, depth) {
    n = split(path, parts, "/"); depth = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (depth == 0) return ""; --depth; continue }
      out[++depth] = parts[i]
    }
    path = ""
    for (i = 1; i <= depth; ++i) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  function exists(path,   line, ok) {
    ok = (getline line < path) >= 0; close(path); return ok
  }
  # A quoted include is looked for beside the including file first, then from the root; when
  # neither file is there, a path that starts from the folder ("./", "../") or names no layer
  # is taken beside the file.
  function resolve(from, target,   beside) {
    beside = normal((folder(from) == "" ? "" : folder(from) "/") target)
    if (beside != "" && exists(beside)) return beside
    if (exists(target)) return target
    if (target ~ /^\.\.?\// || layer(target) == "") return beside
    return target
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
    from = layer(FILENAME); to = layer(resolve(FILENAME, target))
    if (from == "" || to == "" || from == to) next
    if (rank[to] >= rank[from]) {
      printf "%s:%d: %s must not include %s (%s)\n", FILENAME, FNR, from, to, target; bad = 1
    }
  }
  END { exit bad }
' $files
echo "check-layers: platform <- common <- assets, sound <- sim <- render <- shell holds"
