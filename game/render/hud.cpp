// The cab's moving instruments, the flat stop-guide overlay and every on-screen text.
#include "game/render/hud.h"

#include <GL/gl.h>

#include <cmath>

#include "common/game_settings.h"
#include "common/game_state.h"
#include "common/texts.h"
#include "game/assets/display_lists.h"
#include "game/assets/font.h"
#include "game/render/text_panel.h"
#include "game/sim/bus.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"

namespace {

void CallList(DisplayListId id) { glCallList(ListNumber(id)); }

// The cab light shows the instruments at full colour.
void CallCabList(DisplayListId id) {
  // Lighting is turned off only for this list and then turned back on; with the cab light off, the
  // lighting is left as it was.
  if (Lamps.cabin == 1) glDisable(GL_LIGHTING);
  CallList(id);
  if (Lamps.cabin == 1) glEnable(GL_LIGHTING);
}

// One line of the fixed key help: its screen y and the font set passed to PrintText, with 1
// marking the headings.
struct HelpLine {
  int y;
  int set;
  const char* text;
};

const HelpLine kKeyHelp[] = {
    {459, 1, "klawiszologia:"},
    {425, 1, "***biegi***"},
    {408, 0, "q - do przodu"},
    {391, 0, "a - luz"},
    {374, 0, "z - wsteczny"},
    {340, 1, "***inne***"},
    {323, 0, "s - start/stop silnika"},
    {306, 0, "k - klakson"},
    {289, 0, "scroll lock - sygnal ostrzegawczy przed zamknieciem drzwi"},
    {272, 0, "l - lusterka wsteczne"},
    {255, 0, "c - swiatla drogowe"},
    {221, 1, "***kierunkowskazy***"},
    {204, 0, ". - prawy kierunkowskaz"},
    {187, 0, ", - lewy kierunkowskaz"},
    {153, 1, "***drzwi***"},
    {136, 0, "delete, end, page down - otwarcie drzwi"},
    {119, 0, "insert, home, page up - zamkniecie drzwi"},
    {85, 1, "***kamera***"},
    {68, 0, "f1 - kabina"},
    {51, 0, "f2 - tyl autobusu"},
    {34, 0, "f3 - kamera na zderzaku"},
    {17, 0, "f4 - kamera na dachu"},
    {0, 0, "f5 - przod autobusu"},
};

// Lets a null state text print as empty instead of passing null to %s.
const char* OrEmpty(const char* text) { return text ? text : ""; }

void DrawTopRow() {
  glDisable(GL_LIGHTING);
  glColor3ub(151, 179, 228);
  // 222 times the speed gives the shown km/h, so a speed of 0.5 reads 111KM/H.
  PrintText(445, 462, 0, "%3.0fKM/H", 222 * BusState.speed);
  PrintText(105, 462, 0, "%2.0f", Passengers.alighted);
  PrintText(145, 462, 0, "%2.0f", Passengers.boarded);
  PrintText(185, 462, 0, "%2.0f", Passengers.onBoard);
  PrintText(390, 462, 0, "%2.0fl", BusState.fuel);
  PrintText(255, 462, 0, "%2.0f", MissionClock.hours);
  PrintText(277, 462, 0, ":");
  PrintText(285, 462, 0, "%2.0f", MissionClock.minutes);
  PrintText(307, 462, 0, ":");
  PrintText(315, 462, 0, "%2.0f", MissionClock.seconds);
  // Colour goes back to white and lighting back on for the texts and models that follow.
  glColor3f(1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}

}  // namespace

void DrawDebugBlock() {
  glDisable(GL_LIGHTING);
  // Z is shown negated, matching the -posZ that places a bus in the world frame.
  PrintText(0, 17, 0, "z=%3.2f", -BusState.posZ);
  PrintText(0, 34, 0, "x=%3.2f", BusState.posX);
  PrintText(0, 68, 0, Tr("predkosc=%3.1fkm/h"), 222 * BusState.speed);
  PrintText(0, 51, 0, Tr("stan biegow:%s"), Tr(OrEmpty(BusState.gearText)));
  PrintText(0, 85, 0, Tr("resor lewo-prawo:%3.5f"), BusState.roll);
  PrintText(0, 102, 0, Tr("resor przod-tyl:%3.5f"), BusState.pitch);
  PrintText(0, 119, 0, Tr("stan drzwi 3:%s"), Tr(OrEmpty(DoorState.text3)));
  PrintText(0, 136, 0, Tr("stan drzwi 2:%s"), Tr(OrEmpty(DoorState.text2)));
  PrintText(0, 153, 0, Tr("stan drzwi 1:%s"), Tr(OrEmpty(DoorState.text1)));
  PrintText(0, 170, 0, Tr("kat wskaznika=%3.2f"), StopGuide.bearing);
  PrintText(0, 187, 0, Tr("paliwo=%3.2f"), BusState.fuel);
  PrintText(0, 204, 0, "X=%3.2f", StopGuide.dx);
  PrintText(0, 221, 0, "Z=%3.2f", StopGuide.dz);
  PrintText(0, 255, 0, Tr("kierownica=%3.2f"), BusState.steering);
  PrintText(0, 238, 0, Tr("fps=%2.0i"), FramesPerSecond);
  glEnable(GL_LIGHTING);
}

namespace {

void DrawStatistics() {
  glDisable(GL_LIGHTING);
  PrintText(265, 272, 1, "statystyka:");
  // Points are floored before %3.0f, so 4.7 shows as 4 and is not rounded up to 5.
  PrintText(195, 255, 0, "zDOBYTE PUNKTY KARNE:%3.0f", std::floor(PenaltyPoints));
  PrintText(275, 221, 1, "uwagi:");
  PrintText(140, 204, 0, "%s", OrEmpty(PenaltyRemark));
  glEnable(GL_LIGHTING);
}

void DrawPenaltyLine() {
  glDisable(GL_LIGHTING);
  glColor3f(0.0f, 1.0f, 0.0f);
  PrintText(1, 1, 0, "kara:%3.0f", std::floor(PenaltyPoints));
  glColor3f(1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}

void DrawKeyHelp() {
  glDisable(GL_LIGHTING);
  for (const HelpLine& line : kKeyHelp) PrintText(0, line.y, line.set, "%s", line.text);
  glEnable(GL_LIGHTING);
}

}  // namespace

void DrawCabInstruments() {
  // Needle: in the body frame, about x -0.91, y 1.01; clockwise with forward speed.
  glPushMatrix();
  // The needle tilts with the body. Translating by -2, pitching and rolling (with roll scaled 17
  // times), then translating by +2 tilts it about a point at z -2. The hub translate then turns it
  // about x -0.91, y 1.01, and the last -4 sets it at the z depth the bus body uses.
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(BusState.pitch, 1.0f, 0.0f, 0.0f);
  glRotatef(17 * BusState.roll, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, 2.0f);
  glTranslatef(-0.91f, 1.01f, 0.0f);
  // A speed of 0.1 (22 km/h) turns the needle -40 degrees, which is clockwise seen from the cab.
  glRotatef(-400 * BusState.speed, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.91f, -1.01f, -4.0f);
  CallCabList(DisplayListId::SpeedometerNeedle);
  glPopMatrix();

  // Steering wheel: about x -0.79, y 0.9; it nods with the body but does not roll.
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -2.0f);
  glRotatef(BusState.pitch, 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, 2.0f);
  glTranslatef(-0.79f, 0.9f, 0.0f);
  // A steering value of 0.05 turns the wheel -50 degrees.
  glRotatef(-1000 * BusState.steering, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.79f, -0.9f, -4.0f);
  CallCabList(DisplayListId::SteeringWheel);
  glPopMatrix();
}

void DrawOverlay() {
  if (ExtrasOn()) {
    DrawExtrasOverlay();
    return;
  }
  glPushMatrix();
  glDisable(GL_LIGHTING);
  // With the depth test off, the flat models cover the scene whatever its depth.
  glDisable(GL_DEPTH_TEST);
  // Overlay models live in a flat 5 x 3.75 space, origin bottom-left.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // A space of 5 by 3.75 keeps the screen's 4:3 shape.
  glOrtho(0.0, 5.0, 0.0, 3.75, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // The arrow turns about the dial's centre; green while the stop is within reach.
  glPushMatrix();
  glTranslatef(0.3f, 3.175f, 0.0f);
  // The stop's bearing plus the bus's heading gives the arrow's screen angle about the dial centre
  // at 0.3, 3.175.
  glRotatef(StopGuide.bearing + BusState.heading, 0.0f, 0.0f, 1.0f);
  glTranslatef(-0.3f, -3.175f, 0.0f);
  if (StopGuide.atStop == 1)
    glColor3ub(0, 255, 0);
  else
    glColor3ub(255, 0, 0);
  CallList(DisplayListId::GuideArrow);
  // White again, so the lists that follow are not tinted.
  glColor3ub(255, 255, 255);
  glPopMatrix();

  // The dial goes last, over the timetable card.
  glPushMatrix();
  if (HudFlags.timetable == 1) CallList(DisplayListId::TimetableCard);
  CallList(DisplayListId::GuideDial);
  glPopMatrix();

  // Projection and modelview are popped in the reverse of their push order; leaving either one
  // pushed would grow its stack each frame.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

namespace {
// The shell's notice, over either HUD; it is shown only when something went wrong, so the
// designed HUD is untouched otherwise.
void DrawShellNotice() {
  // Nothing shows for a null text or once its ticks have run out.
  if (!ShellNotice.text || ShellNotice.ticksLeft <= 0) return;
  glDisable(GL_LIGHTING);
  glColor3ub(255, 120, 90);
  PrintCentred(320, 400, 0, ShellNotice.text);
  glColor3f(1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}
}  // namespace

void DrawHudTexts() {
  // The extras draw their own texts and return early; only the notice is shared.
  if (ExtrasOn()) {
    DrawExtrasHudTexts();
    DrawShellNotice();
    return;
  }
  DrawTopRow();
  if (HudFlags.debugInfo != 0) DrawDebugBlock();
  // The statistics show from the run's end on.
  if (RunFinished != 0) DrawStatistics();
  DrawPenaltyLine();
  // With the extras the pause menu says it.
  if (GamePaused == 1 && !ExtrasOn()) {
    glDisable(GL_LIGHTING);
    PrintText(280, 255, 0, "pauza");
    glEnable(GL_LIGHTING);
  }
  // The key help goes last, over the other texts.
  if (HudFlags.keyHelp != 0) DrawKeyHelp();
  DrawShellNotice();
}
