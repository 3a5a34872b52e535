#!/usr/bin/env bash
# Each case is one source file with one include; the check must pass the allowed ones and
# refuse the rest.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while read -r expect file include; do
  [ -z "$expect" ] && continue
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  echo "#include $include" > "$work/tree/$file"
  if "$check" "$work/tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then echo "FAIL: $file including $include: $got"; failed=1; fi
done <<'CASES'
pass game/shell/a.cpp "game/render/game_frame.h"
pass game/render/a.cpp "game/sim/bus.h"
pass game/sim/a.cpp "game/sound/sound_bank.h"
pass game/sim/a.cpp "game/assets/run_files.h"
pass game/assets/a.cpp "common/game_state.h"
pass common/a.cpp "platform/sys.h"
pass game/sim/a.h "game/sim/bus.h"
pass platform/a.cpp <SDL.h>
fail game/sim/a.cpp "game/shell/flow.h"
fail game/sim/a.h "game/render/hud.h"
fail game/render/a.cpp "game/shell/settings.h"
fail game/assets/a.cpp "game/sim/bus.h"
fail game/assets/a.cpp "game/sound/sound_bank.h"
fail game/sound/a.cpp "game/assets/font.h"
fail common/a.cpp "game/sim/tick_input.h"
fail platform/a.cpp "common/game_state.h"
fail game/shell/a.cpp <SDL2/SDL.h>
pass game/sim/a.cpp "bus.h"
pass game/shell/a.cpp "../render/game_frame.h"
pass game/sim/a.cpp "./../sim/bus.h"
fail game/sim/a.cpp "../shell/flow.h"
fail game/render/a.cpp "../../game/shell/flow.h"
fail common/a.cpp "../game/sim/tick_input.h"
fail game/assets/sub/a.cpp "../../sim/bus.h"
CASES
exit $failed
