#!/bin/sh
# The launcher over the variants of its environment: where the run folder goes (XDG rules),
# and what it refuses to touch. Usage: launcher_test.sh SOURCE_DIR
set -u
src=$1
t=$(mktemp -d /tmp/trevik-launcher-XXXXXX)
trap 'rm -rf "$t"' EXIT
fails=0
# A fake installation: the program prints its folder and arguments.
mkdir -p "$t/p/bin" "$t/p/lib/trevik" "$t/p/share/trevik/Dane" "$t/bin" "$t/cwd" "$t/home"
sed -e 's|@TREVIK_PROGRAM@|Trevik|; s|@TREVIK_INSTALL_LIB@|lib/trevik|; s|@TREVIK_INSTALL_SHARE@|share/trevik|' \
  "$src/desktop/launcher.sh.in" > "$t/p/bin/trevik"
printf '#!/bin/sh\necho "ran in $(pwd) with $*"\n' > "$t/p/lib/trevik/Trevik"
chmod +x "$t/p/bin/trevik" "$t/p/lib/trevik/Trevik"
for f in Opcje Opcje.bmp Klawiszologia.txt "Co nowego.txt"; do : > "$t/p/share/trevik/$f"; done
# The password database's home for this user, when HOME is missing.
printf '#!/bin/sh\necho "me:x:$(id -u):0::%s:/bin/sh"\n' "$t/home/db" > "$t/bin/getent"
chmod +x "$t/bin/getent"

# case NAME EXPECTED_CODE EXPECTED_RUN_FOLDER (or a message part) -- env assignments...
check() {
  name=$1 code=$2 want=$3
  shift 3
  out=$(cd "$t/cwd" && env "$@" PATH="$t/bin:$PATH" "$t/p/bin/trevik" -x 2>"$t/err")
  rc=$?
  err=$(cat "$t/err")
  ok=1
  [ "$rc" = "$code" ] || ok=0
  if [ "$code" = 0 ]; then
    [ "$out" = "ran in $want with -x" ] || ok=0
    [ -L "$want/Dane" ] && [ -L "$want/Trevik" ] || ok=0
  else
    case $err in *"$want"*) ;; *) ok=0 ;; esac
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || ok=0
  fi
  [ -z "$(ls -A "$t/cwd")" ] || { ok=0; err="$err; made in the caller's folder: $(ls -A "$t/cwd")"; }
  if [ $ok = 1 ]; then echo "ok   $name"; else echo "FAIL $name: rc $rc, out '$out', err '$err'"; fails=$((fails + 1)); fi
}

H=$t/home/h
check "absolute XDG_DATA_HOME" 0 "$t/xdg/trevik" HOME="$H" XDG_DATA_HOME="$t/xdg"
check "relative XDG_DATA_HOME is ignored" 0 "$H/.local/share/trevik" HOME="$H" XDG_DATA_HOME=rel/dir
check "empty XDG_DATA_HOME is ignored" 0 "$H/.local/share/trevik" HOME="$H" XDG_DATA_HOME=
check "XDG_DATA_HOME starting with -" 0 "$H/.local/share/trevik" HOME="$H" XDG_DATA_HOME=-p
check "HOME unset: the password database" 0 "$t/home/db/.local/share/trevik" -u HOME -u XDG_DATA_HOME
check "HOME empty: the password database" 0 "$t/home/db/.local/share/trevik" -u XDG_DATA_HOME HOME=
check "a second start renews its links" 0 "$H/.local/share/trevik" HOME="$H"

# What the launcher refuses: a run folder that is a link, anything but a link where its
# links go; what it refused stays as it was.
mkdir -p "$t/elsewhere" "$t/l/trevik-real"
ln -s "$t/elsewhere" "$t/l/trevik"
check "run folder that is a symlink" 1 "$t/l/trevik is a symbolic link" HOME="$H" XDG_DATA_HOME="$t/l"
[ -z "$(ls -A "$t/elsewhere")" ] || { echo "FAIL the link's target was written"; fails=$((fails + 1)); }
mkdir -p "$t/d/trevik/Dane"
check "real folder where a link belongs" 1 "$t/d/trevik/Dane is a file or folder of its own" \
  HOME="$H" XDG_DATA_HOME="$t/d"
mkdir -p "$t/f/trevik"
echo mine > "$t/f/trevik/Klawiszologia.txt"
check "player's file where a link belongs" 1 "$t/f/trevik/Klawiszologia.txt is a file or folder" \
  HOME="$H" XDG_DATA_HOME="$t/f"
[ "$(cat "$t/f/trevik/Klawiszologia.txt")" = mine ] || { echo "FAIL the player's file changed"; fails=$((fails + 1)); }
[ "$fails" = 0 ]
