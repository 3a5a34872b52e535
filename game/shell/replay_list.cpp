// The title menu's list of recordings and the replay it starts.
#include "game/shell/replay_list.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/font.h"
#include "game/assets/textures.h"
#include "game/render/text_panel.h"
#include "game/shell/flow.h"
#include "game/shell/load_sequence.h"
#include "game/shell/menu.h"
#include "game/shell/recording.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/results.h"
#include "game/shell/run_recordings.h"
#include "game/sim/controls.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"
#include "platform/vkeys.h"

ReplayListRecord ReplayList;

namespace {

// The keys of the list, in the order of ReplayListRecord.held.
constexpr int kListKeys[5] = {'R', VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE};
enum { ListR = 0, ListUp, ListDown, ListEnter, ListEscape };

// The player's own settings while a replay from the list applies its recording's.
struct MenuReplayRecord {
  bool on = false;
  GameSettingsRecord settings;
  BusModel bus = Volvo7000;
};
MenuReplayRecord gReplay;

std::string Folder() {
  return (WorkingDirectory.empty() ? std::string(".") : WorkingDirectory) + "/" + kReplaysFolder;
}

// The menu rests: no intro, no slide, no panel, no action under way.
bool MenuResting() {
  const MenuStateRecord& m = MenuState;
  return !m.introRunning && !m.busy && m.firstItem == 0 && !GameFlow.showMenu &&
         !m.newGamePanelShown && !m.actionChosen[Exit];
}

void StartMenuReplay(const std::string& path) {
  gReplay.on = true;
  gReplay.settings = GameSettings;
  gReplay.bus = BusChoice;
  // As Trevik --replay: the recording's header names its bus and settings.
  const RecordingHeader header = ReadRecordingHeaderOf(path);
  ApplyRecordingHeader(header);
  if (header.found) BusChoice = header.bus == 'S' ? Urbino12 : Volvo7000;
  std::string error;
  // Its first tick is the run's first, the next one.
  if (!StartReplay(path, &error, FramesRun + 1)) {
    std::fprintf(stderr, "Trevik: %s\n", error.c_str());
    ShellNotice.text = Tr("Nie można odtworzyć nagrania");
    ShellNotice.ticksLeft = 50 * 4;
    GameSettings = gReplay.settings;
    BusChoice = gReplay.bus;
    gReplay.on = false;
    return;
  }
  KeepResults(false);
  RecordRuns(false);
  StartReplayViewer(nullptr, ReplayPlaying);
  // The run starts as a new game from the menu does.
  StartRunAfresh();
  DeleteFont();
  LoadGameAssets();
  GameFlow.inGame = 1;
  SoundStreamStop(RadioStreams[kMenuMusicStream]);
  MenuState.menuMusicStopped = 1;
  // The buttons are left as a new game leaves them, so the way back slides them in.
  MenuState.buttonsOffset = 0.0f;
  for (std::uint8_t& armed : MenuState.slideArmed) armed = 1;
}

}  // namespace

bool ParseRecordingName(const std::string& name, ReplayListEntry* out) {
  ReplayListEntry e;
  std::string n = name;
  // YYYY-MM-DD_HH-MM-SS_ then at least R_B, and .txt
  if (n.size() < 20 + 3 + 4 || n.compare(n.size() - 4, 4, ".txt") != 0) return false;
  n.erase(n.size() - 4);
  const std::string mark = kBestMark;
  if (n.size() > mark.size() && n.compare(n.size() - mark.size(), mark.size(), mark) == 0) {
    e.best = true;
    n.erase(n.size() - mark.size());
  }
  static const char kPattern[] = "dddd-dd-dd_dd-dd-dd_";
  for (int i = 0; i < 20; ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(n[i])) != 0;
    if (kPattern[i] == 'd' ? !digit : n[i] != kPattern[i]) return false;
  }
  e.date = n.substr(0, 10) + " " + n.substr(11, 2) + ":" + n.substr(14, 2);
  const std::string rest = n.substr(20);
  const std::size_t cut = rest.rfind('_');
  if (cut == std::string::npos || cut == 0 || cut + 1 >= rest.size()) return false;
  const std::string bus = rest.substr(cut + 1);
  // The bus letter, with -N after it when two runs ended in the same second.
  if ((bus[0] != 'S' && bus[0] != 'V') || (bus.size() > 1 && bus[1] != '-')) return false;
  e.route = rest.substr(0, cut);
  e.bus = bus[0];
  e.file = name;
  *out = e;
  return true;
}

std::vector<ReplayListEntry> NewestRecordings(const std::string& folder) {
  std::vector<ReplayListEntry> out;
  const std::vector<std::string> names = RecordingNames(folder);
  for (std::size_t i = names.size(); i-- > 0 && int(out.size()) < kReplayListLength;) {
    ReplayListEntry e;
    if (ParseRecordingName(names[i], &e)) out.push_back(e);
  }
  return out;
}

std::string ReplayListLine(const ReplayListEntry& e) {
  std::string line = e.date + "  " + e.route + "  " + (e.bus == 'S' ? "Urbino 12" : "Volvo 7000");
  if (e.best) line += std::string("  ") + Tr("najlepszy");
  return line;
}

bool ReplayListStep(const TickInputRecord& input) {
  ReplayListRecord& l = ReplayList;
  bool pressed[5];
  for (int k = 0; k < 5; ++k) {
    const std::uint8_t down = input.keys[kListKeys[k]] ? 1 : 0;
    pressed[k] = down && !l.held[k];
    l.held[k] = down;
  }
  if (!l.open) {
    if (!pressed[ListR] || !MenuResting()) return false;
    l.open = true;
    l.selection = 0;
    l.entries = NewestRecordings(Folder());
  }
  // The menu's own latches stay set: a key still held when the list closes counts no more.
  MenuState.upLatch = MenuState.downLatch = MenuState.enterLatch = 1;
  const int count = int(l.entries.size());
  if (pressed[ListUp] && l.selection > 0) --l.selection;
  if (pressed[ListDown] && l.selection + 1 < count) ++l.selection;
  if (pressed[ListEscape]) {
    l.open = false;
  } else if (pressed[ListEnter] && count > 0) {
    l.open = false;
    StartMenuReplay(Folder() + "/" + l.entries[l.selection].file);
  }
  return true;
}

void DrawReplayList() {
  if (!SysHasGLContext() || MenuState.introShown || GameFlow.showMenu) return;
  // The menu has no font of its own: the run's is loaded for the list.
  if (FontListBase == 0) {
    LoadTexture("Dane/czcionka.gfx", 0, TextureSetId::Font);
    BuildFont();
  }
  const ReplayListRecord& l = ReplayList;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3ub(200, 200, 200);
  PrintCentred(320, 12, 0, Tr("R - powtórki"));
  // A recording that could not be played says so here: the menu has no HUD.
  if (ShellNotice.text && ShellNotice.ticksLeft > 0) PrintCentred(320, 36, 0, ShellNotice.text);
  if (l.open) {
    constexpr int kLeft = 90, kRight = 550, kTop = 400, kLine = 24;
    const int lines = std::max(1, int(l.entries.size()));
    const int bottom = kTop - 56 - lines * kLine - 30;
    DarkPanel(kLeft, bottom, kRight, kTop, 0, 0, 0, 210);
    glColor3f(1.0f, 1.0f, 1.0f);
    PrintCentred(320, kTop - 32, 1, Tr("POWTÓRKI"));
    if (l.entries.empty()) {
      glColor3ub(200, 200, 200);
      PrintCentred(320, kTop - 56 - kLine, 0, Tr("Brak nagrań"));
    }
    for (int i = 0; i < int(l.entries.size()); ++i) {
      const int y = kTop - 56 - (i + 1) * kLine;
      if (i == l.selection)
        glColor3ub(255, 210, 60);
      else
        glColor3ub(200, 200, 200);
      if (i == l.selection) PrintText(kLeft + 10, y, 0, ">");
      PrintText(kLeft + 30, y, 0, "%s", ReplayListLine(l.entries[i]).c_str());
    }
    glColor3ub(150, 150, 150);
    PrintCentred(320, bottom + 10, 0, Tr("Esc: powrót, Enter: wybór"));
  }
  glPopAttrib();
}

bool MenuReplayOn() { return gReplay.on; }

bool MenuReplayOver() { return gReplay.on && !ReplayPlaying(); }

void EndMenuReplay() {
  if (!gReplay.on) return;
  gReplay.on = false;
  ResetReplayViewer();
  SoundSetMuted(false);
  GameSettings = gReplay.settings;
  BusChoice = gReplay.bus;
  KeepResults(true);
  RecordRuns(GameSettings.recordRuns == 1);
  if (GameFlow.inGame) LeaveRunForMenu();
}

void ResetReplayList() {
  ReplayList = ReplayListRecord{};
  gReplay = MenuReplayRecord{};
}
