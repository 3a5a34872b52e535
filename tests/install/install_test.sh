#!/usr/bin/env bash
# Installs into a temporary prefix, validates the menu entries and AppStream metadata, starts
# the installed game through its launcher on a private X server, and checks that nothing under
# the prefix was written.  Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d /tmp/trevik-install-XXXXXX)
prefix=$work/prefix
xvfb_pid=""
game_pid=""
fail() { echo "FAIL: $*"; status=1; }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
status=0

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

for f in bin/trevik lib/trevik/Trevik lib/trevik/Trevik.bmp share/trevik/Dane/Menu/tlo.gfx \
         share/applications/org.trevik.Trevik.desktop share/metainfo/org.trevik.Trevik.metainfo.xml \
         share/icons/hicolor/48x48/apps/org.trevik.Trevik.png \
         share/icons/hicolor/256x256/apps/org.trevik.Trevik.png; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/trevik" ] || fail "launcher not executable"
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml || fail "appstreamcli validate"
grep -q "^StartupWMClass=org.trevik.Trevik$" "$prefix/share/applications/org.trevik.Trevik.desktop" ||
  fail "the game's entry does not name the window's class"

# Everything under the prefix, with sizes and modification times, before any program ran.
listing() { find "$prefix" -printf '%p %s %T@ %m\n' | sort; }
listing >"$work/before.txt"

# A private X server on a display number it picks itself, so parallel tests never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=":$(head -n1 "$work/display")"
[ "$display" != ":" ] || { echo "FAIL: no X server"; exit 1; }

xdg=$work/xdg
env -u SDL_VIDEODRIVER XDG_DATA_HOME="$xdg" DISPLAY="$display" SDL_VIDEODRIVER=x11 \
  SDL_AUDIODRIVER=dummy TREVIK_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1 TREVIK_LOCK_DIR="$work" \
  "$prefix/bin/trevik" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=""
for _ in $(seq 50); do
  window=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep '"Trevik"' || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { fail "no game window"; cat "$work/game.err"; }
case "$window" in *org.trevik.Trevik*) ;; *) fail "window class: $window" ;; esac
run=$xdg/trevik
[ -L "$run/Dane" ] && [ -L "$run/Trevik" ] && [ -L "$run/Opcje.bmp" ] ||
  fail "run folder without its links: $(ls -la "$run" 2>&1)"
kill "$game_pid"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || { fail "the game ended with $code"; cat "$work/game.err"; }

# A run through the launcher from a folder of the player's: the file named on the command
# line lands where the command was typed, the run's recording in the run folder.
mkdir -p "$work/typed"
(cd "$work/typed" && env -u SDL_VIDEODRIVER XDG_DATA_HOME="$xdg" DISPLAY="$display" \
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TREVIK_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1 \
  TREVIK_LOCK_DIR="$work" "$prefix/bin/trevik" V --dump state.json >"$work/game2.out" \
  2>"$work/game2.err") &
game_pid=$!
for _ in $(seq 50); do
  DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q '"Trevik"' && break
  sleep 0.2
done
sleep 1
pkill -TERM -P "$game_pid" 2>/dev/null || true
wait "$game_pid"
game_pid=""
[ -s "$work/typed/state.json" ] || { fail "--dump state.json not in the typed folder"; cat "$work/game2.err"; }
[ ! -e "$run/state.json" ] || fail "--dump state.json written into the run folder"
ls "$run"/replays/*_Test_V.txt >/dev/null 2>&1 || fail "no recording of the run in $run/replays"

# The importer of map extracts runs from where it was installed, with the player's routes
# folder as its run folder: a missing extract is its error, and its exit code the game's.
[ -x "$prefix/lib/trevik/trevik-datagen" ] || fail "no importer lib/trevik/trevik-datagen"
(cd "$work/typed" && XDG_DATA_HOME="$xdg" TREVIK_HEADLESS=1 TREVIK_LOCK_DIR="$work" \
  "$prefix/bin/trevik" --import-osm "no such town.osm.pbf" --name Brak >"$work/import.out" 2>"$work/import.err")
code=$?
[ "$code" -eq 1 ] || fail "import of a missing extract ended with $code"
grep -q "$work/typed/no such town.osm.pbf" "$work/import.err" ||
  { fail "the importer did not name the extract"; cat "$work/import.err"; }
[ -d "$run/routes" ] || fail "no player's routes folder $run/routes"

# The options program through its launcher: it runs in the same folder and stays up.
if [ -x "$prefix/bin/trevik-opcje" ]; then
  XDG_DATA_HOME="$xdg" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TREVIK_HEADLESS=1 \
    "$prefix/bin/trevik-opcje" >"$work/opcje.out" 2>&1 &
  game_pid=$!
  sleep 2
  kill -0 "$game_pid" 2>/dev/null || { fail "Opcje ended at once"; cat "$work/opcje.out"; }
  [ "$(readlink "/proc/$game_pid/cwd")" = "$run" ] || fail "Opcje does not run in $run"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=""
fi

listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "files under the prefix were written"
[ "$status" -eq 0 ] && echo "install test passed"
exit "$status"
