// The HUD of the extras: the designed readings with labels and units, engine and gear, the
// next stop's name, hints, penalty reasons, the key help from the key table and the
// statistics by kind. Everything a mirror would cover is laid out between or below the
// mirrors, and the frame draws all of it after the mirrors.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/game_settings.h"
#include "common/texts.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/assets/run_files.h"
#include "game/render/hints.h"
#include "game/render/hud.h"
#include "game/render/results_panel.h"
#include "game/render/text_panel.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/key_actions.h"
#include "game/sim/key_bindings.h"
#include "game/sim/mission.h"

namespace {

const unsigned char kReading[3] = {151, 179, 228};  // the designed top row's colour

void Reading() { glColor3ubv(kReading); }

// Between the mirrors: clock, fuel and speed; engine and gear; the next stop.
void DrawTopBand() {
  Reading();
  PrintText(176, 462, 0, "%d:%02d:%02d", int(MissionClock.hours), int(MissionClock.minutes),
            int(MissionClock.seconds));
  PrintText(262, 462, 0, "%3.0f l", BusState.fuel);
  PrintText(350, 462, 0, "%3.0f km/h", 222 * BusState.speed);

  const BusStateRecord& b = BusState;
  if (b.engineOff == 0) {
    glColor3ub(120, 230, 120);
    PrintText(176, 444, 0, "%s", Tr("silnik pracuje"));
  } else if (b.startTicks > 0 || b.ignitionKeyReady == 0) {
    glColor3ub(250, 210, 80);
    PrintText(176, 444, 0, "%s", Tr("rozruch..."));
  } else {
    glColor3ub(240, 110, 100);
    PrintText(176, 444, 0, "%s", Tr("silnik wyłączony"));
  }
  // R N D, the gear in: reverse 2, neutral 1, forward 0
  const char* const letters[3] = {"R", "N", "D"};
  const int gearOf[3] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    if (b.gear == gearOf[i])
      glColor3ub(255, 220, 60);
    else
      glColor3ub(90, 96, 110);
    PrintText(398 + 22 * i, 444, 0, "%s", letters[i]);
  }

  const int k = StopGuide.nextStop;
  const char* name = StopName(k);
  if (name[0] != '\0' && RunFinished == 0) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %s", Tr("przystanek:"), name);
    if (StopGuide.atStop == 1)
      glColor3ub(120, 230, 120);
    else
      glColor3f(1.0f, 1.0f, 1.0f);
    PrintCentred(320, 426, 0, line);
  }
}

// Bottom right, under the right mirror's reach: the three passenger counts with labels.
void DrawPassengers() {
  const struct {
    const char* label;
    float value;
    int y;
  } rows[] = {{Tr("wysiadło"), Passengers.alighted, 38},
              {Tr("wsiadło"), Passengers.boarded, 21},
              {Tr("w autobusie"), Passengers.onBoard, 4}};
  for (const auto& r : rows) {
    glColor3f(1.0f, 1.0f, 1.0f);
    PrintText(477, r.y, 0, "%s", r.label);
    Reading();
    PrintText(598, r.y, 0, "%3.0f", r.value);
  }
}

void DrawPenaltyLineAndReason() {
  glColor3f(0.0f, 1.0f, 0.0f);
  PrintText(1, 1, 0, Tr("kara:%3.0f"), std::floor(PenaltyPoints));
  if (PenaltyKinds.reasonTicks > 0 && PenaltyKinds.lastReason != PenaltyNone) {
    glColor3ub(255, 150, 60);
    PrintText(100, 1, 0, "%s", PenaltyReasonText(PenaltyKinds.lastReason));
  }
}

void DrawHintLine() {
  const char* hint = CurrentHint();
  if (!hint) return;
  glColor3ub(255, 244, 170);
  PrintCentred(320, 60, 0, hint);
}

void DrawStatisticsByKind() {
  // below the mirrors and above the passengers; the collisions' line makes room below
  const bool collisions = CollisionsOn();
  const int down = collisions ? 16 : 0;
  DarkPanel(100, 70 - down, 540, 236, 12, 16, 24, 215);
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintCentred(320, 214, 1, Tr("statystyka:"));
  PrintText(130, 194, 0, "%s %3.0f", Tr("punkty karne:"), std::floor(PenaltyPoints));
  const struct {
    int kind;
    float points;
    int y;
  } rows[] = {{PenaltySpeeding, PenaltyKinds.speeding, 176},
              {PenaltyDoorsAway, PenaltyKinds.doorsAway, 160},
              {PenaltyDoorsOnPeople, PenaltyKinds.doorsOnPassengers, 144}};
  for (const auto& r : rows) {
    glColor3ub(200, 206, 220);
    PrintText(130, r.y, 0, "%s", PenaltyReasonText(r.kind));
    PrintText(470, r.y, 0, "%4.1f", r.points);
  }
  if (collisions) {
    glColor3ub(200, 206, 220);
    PrintText(130, 128, 0, "%s: %d", Tr("Kolizje"), CollisionState.count);
    PrintText(470, 128, 0, "%4.1f", PenaltyKinds.collisions);
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintCentred(320, 122 - down, 1, Tr("uwagi:"));
  // the remark's leading blanks centred it on the designed screen; here it is centred anew
  const char* remark = PenaltyRemark ? Tr(PenaltyRemark) : "";
  while (*remark == ' ') ++remark;
  PrintCentred(320, 104 - down, 0, remark);
  glColor3ub(255, 220, 60);
  char leave[64];
  std::snprintf(leave, sizeof leave, "%s - %s", ActionKeysText(KeyAction::Leave).c_str(),
                Tr("wyjście"));
  PrintCentred(320, 80 - down, 0, leave);
}

// Two columns of the key table under their groups' headings, on a dark panel over all but
// the penalty line.
void DrawKeyHelpPanel() {
  DarkPanel(0, 18, 640, 480, 12, 16, 24, 215);
  glColor3f(1.0f, 1.0f, 1.0f);
  PrintCentred(320, 460, 1, Tr("klawisze:"));
  const int firstY = 440, step = 16, rows = 26;
  int column = 0, row = 0;
  int lastGroup = -1;
  const KeyActionEntry* table = KeyActionTable();
  for (int i = 0; i < KeyActionCount(); ++i) {
    const KeyActionEntry& e = table[i];
    const bool heading = int(e.group) != lastGroup;
    // a group starts on a fresh column when its heading and first line would not fit
    if (heading && row + 2 > rows) {
      ++column;
      row = 0;
    }
    if (row >= rows) {
      ++column;
      row = 0;
    }
    const int x = column == 0 ? 4 : 322;
    if (heading) {
      lastGroup = int(e.group);
      glColor3ub(255, 220, 60);
      PrintText(x, firstY - step * row, 1, "%s", KeyGroupName(e.group));
      ++row;
    }
    // the keys the player has bound, named as the keyboard's layout labels them
    const std::string keys = ActionKeysText(e.action);
    const int y = firstY - step * row;
    glColor3ub(151, 179, 228);
    PrintText(x, y, 0, "%s", keys.c_str());
    glColor3f(1.0f, 1.0f, 1.0f);
    PrintText(x + 127, y, 0, "%s", Tr(e.text));
    ++row;
  }
}

// Where the dial goes: its designed top-left corner, or below the left mirror when that
// shows.
void PlaceDial() {
  if (RenderPassCount >= 2) glTranslatef(0.0f, -1.6f, 0.0f);
}

// The timetable card, smaller: beside the passengers at the right, or between the mirrors
// when the right one shows.
void PlaceCard() {
  if (RenderPassCount >= 3) {
    glTranslatef(-0.78f, 0.38f, 0.0f);
  } else {
    glTranslatef(0.98f, 0.31f, 0.0f);
  }
  glScalef(0.8f, 0.8f, 1.0f);
}

}  // namespace

void DrawExtrasOverlay() {
  glPushMatrix();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, 5.0, 0.0, 3.75, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  if (HudFlags.timetable == 1) {
    glPushMatrix();
    PlaceCard();
    glCallList(ListNumber(DisplayListId::TimetableCard));
    glPopMatrix();
  }
  glPushMatrix();
  PlaceDial();
  glPushMatrix();
  glTranslatef(0.3f, 3.175f, 0.0f);
  glRotatef(StopGuide.bearing + BusState.heading, 0.0f, 0.0f, 1.0f);
  glTranslatef(-0.3f, -3.175f, 0.0f);
  if (StopGuide.atStop == 1)
    glColor3ub(0, 255, 0);
  else
    glColor3ub(255, 0, 0);
  glCallList(ListNumber(DisplayListId::GuideArrow));
  glColor3ub(255, 255, 255);
  glPopMatrix();
  glCallList(ListNumber(DisplayListId::GuideDial));
  glPopMatrix();

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void DrawExtrasHudTexts() {
  glDisable(GL_LIGHTING);
  if (HudFlags.keyHelp != 0) {
    DrawKeyHelpPanel();
  } else {
    DrawTopBand();
    if (HudFlags.debugInfo != 0) {
      DarkPanel(0, 14, 300, 274, 12, 16, 24, 170);
      glColor3f(1.0f, 1.0f, 1.0f);
      DrawDebugBlock();
      glDisable(GL_LIGHTING);  // the block leaves it on, as the designed HUD wants
    }
    DrawPassengers();
    if (RunFinished != 0) {
      DrawStatisticsByKind();
      DrawResultsPanel();
    }
    DrawHintLine();
  }
  // The pause menu says the run is paused.
  DrawPenaltyLineAndReason();
  glColor3f(1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}
