/*
 * Builds one nlohmann::json object from the game's process-wide records, each record under its own
 * name and each field under its field name. Small helpers turn floats, possibly null C strings and
 * the larger records into JSON values, and RecordsJson puts them together in a fixed order.
 * Extras-only records appear only when ExtrasOn() holds, and the collision records only when
 * CollisionsOn() also holds. The two flags add the parameter records and the menu state.
 */
#include "game/shell/records_json.h"

#include <cmath>

#include "common/game_state.h"
#include "game/assets/run_files.h"
#include "game/shell/menu.h"
#include "game/shell/settings.h"
#include "game/sim/bus.h"
#include "game/sim/camera.h"
#include "game/sim/collision.h"
#include "game/sim/controls.h"
#include "game/sim/doors_lamps.h"
#include "game/sim/mission.h"
#include "game/sim/pause_menu.h"
#include "game/sim/radio.h"
#include "game/sim/traffic.h"

using nlohmann::json;

namespace {
// Floats keep full single precision: stored as the double the float converts to exactly.
json F(float v) {
  // A NaN or infinite float comes out as JSON null, because JSON numbers cannot spell them. A
  // finite float widens to a double, which holds every float exactly: 0.1f is written as
  // 0.100000001490116..., not as 0.1.
  if (!std::isfinite(v)) return nullptr;
  return double(v);
}
// A null pointer becomes JSON null instead of reaching the json string constructor, which needs a
// real C string.
json Text(const char* s) { return s ? json(s) : json(nullptr); }

// The texture list names go through Text, so an unset list gives null rather than a string.
json Settings() {
  const GameSettingsRecord& g = GameSettings;
  return {{"resolution", g.resolution},
          {"screenWidth", g.screenWidth},
          {"screenHeight", g.screenHeight},
          {"colorBits", g.colorBits},
          {"textureQuality", g.textureQuality},
          {"routeTextureList", Text(g.routeTextureList)},
          {"busTextureList", Text(g.busTextureList)},
          {"carTextureList", Text(g.carTextureList)},
          {"textureMinFilter", g.textureMinFilter},
          {"soundDriver", g.soundDriver},
          {"daylight", g.daylight},
          {"alphaBlend", g.alphaBlend},
          {"joystick", g.joystick},
          {"folderMp3", g.folderMp3}};
}

// Each float field goes through F, so a non-finite position or speed reads as null. Integers and
// flags are stored as they stand, and gearText may come out null.
json Bus() {
  const BusStateRecord& b = BusState;
  return {{"posX", F(b.posX)},
          {"posZ", F(b.posZ)},
          {"heading", F(b.heading)},
          {"velocity", F(b.velocity)},
          {"speed", F(b.speed)},
          {"steering", F(b.steering)},
          {"steeringLimit", F(b.steeringLimit)},
          {"steeringKeyHeld", b.steeringKeyHeld},
          {"pedalDown", b.pedalDown},
          {"driveDirection", b.driveDirection},
          {"gear", b.gear},
          {"gearText", Text(b.gearText)},
          {"gearAfterStop", b.gearAfterStop},
          {"engineFrequency", b.engineFrequency},
          {"engineOff", b.engineOff},
          {"ignitionKeyReady", b.ignitionKeyReady},
          {"throttleLocked", b.throttleLocked},
          {"startSoundArmed", b.startSoundArmed},
          {"starting", b.starting},
          {"startTicks", b.startTicks},
          {"loadSoundArmed", b.loadSoundArmed},
          {"pitch", F(b.pitch)},
          {"roll", F(b.roll)},
          {"fuel", F(b.fuel)}};
}

json Doors() {
  const DoorStateRecord& d = DoorState;
  // In the dump the keys come out in alphabetical order, because nlohmann::json's default object
  // is a std::map. Laying them out in rows here only groups them in the source.
  return {{"open1", d.open1},       {"open2", d.open2},       {"open3", d.open3},
          {"swing1", F(d.swing1)},  {"swing2", F(d.swing2)},  {"swing3", F(d.swing3)},
          {"slide1", F(d.slide1)},  {"slide2", F(d.slide2)},  {"slide3", F(d.slide3)},
          {"text1", Text(d.text1)}, {"text2", Text(d.text2)}, {"text3", Text(d.text3)}};
}

json LampsJson() {
  const LampsRecord& l = Lamps;
  return {{"rightIndicatorOn", l.rightIndicatorOn},
          {"leftIndicatorOn", l.leftIndicatorOn},
          {"rightIndicatorLit", l.rightIndicatorLit},
          {"leftIndicatorLit", l.leftIndicatorLit},
          {"lastBlinkSecond", l.lastBlinkSecond},
          {"highBeam", l.highBeam},
          {"cabin", l.cabin},
          {"brake", l.brake},
          {"reverse", l.reverse},
          {"hornArmed", l.hornArmed},
          {"signalArmed", l.signalArmed}};
}

json Menu() {
  const MenuStateRecord& m = MenuState;
  // Both arrays are filled one element at a time, so their lengths always equal MenuActionCount
  // and MenuSlideCount.
  json chosen = json::array(), armed = json::array();
  for (int i = 0; i < MenuActionCount; ++i) chosen.push_back(m.actionChosen[i]);
  for (int i = 0; i < MenuSlideCount; ++i) armed.push_back(m.slideArmed[i]);
  return {{"selection", m.selection},
          {"firstItem", m.firstItem},
          {"itemCount", m.itemCount},
          {"downLatch", m.downLatch},
          {"upLatch", m.upLatch},
          {"enterLatch", m.enterLatch},
          {"actionChosen", chosen},
          {"busy", m.busy},
          {"buttonsOffset", F(m.buttonsOffset)},
          {"backOffset", F(m.backOffset)},
          {"panelOffset", F(m.panelOffset)},
          {"buttonsSlideInPending", m.buttonsSlideInPending},
          {"slideArmed", armed},
          {"aboutPanelShown", m.aboutPanelShown},
          {"busesPanelShown", m.busesPanelShown},
          {"newGamePanelShown", m.newGamePanelShown},
          {"fadeLevel", F(m.fadeLevel)},
          {"fadeRising", m.fadeRising},
          {"fadePicture", m.fadePicture},
          {"introRunning", m.introRunning},
          {"gameStartArmed", m.gameStartArmed},
          {"gameStartRequested", m.gameStartRequested},
          {"menuMusicStopped", m.menuMusicStopped}};
}
}  // namespace

// Every call builds a fresh object. The flags only add members: with both false, the result still
// holds every run record that is always present.
json RecordsJson(bool parameters, bool menu) {
  json j;
  j["GameSettings"] = Settings();
  j["GameFlow"] = {{"directStart", GameFlow.directStart},
                   {"inGame", GameFlow.inGame},
                   {"showMenu", GameFlow.showMenu}};
  // Only Urbino12 is named as such; any other BusChoice value is written as "Volvo7000".
  j["BusChoice"] = BusChoice == Urbino12 ? "Urbino12" : "Volvo7000";
  j["HudFlags"] = {{"debugInfo", HudFlags.debugInfo},
                   {"keyHelp", HudFlags.keyHelp},
                   {"timetable", HudFlags.timetable}};
  j["GamePaused"] = GamePaused;
  j["BusState"] = Bus();
  j["DoorState"] = Doors();
  j["Lamps"] = LampsJson();
  j["OtherCar"] = {{"x", F(OtherCar.x)},
                   {"z", F(OtherCar.z)},
                   {"heading", F(OtherCar.heading)},
                   {"speed", F(OtherCar.speed)}};
  j["TrafficLights"] = {{"yellow", TrafficLights.yellow},
                        {"redA", TrafficLights.redA},
                        {"greenA", TrafficLights.greenA},
                        {"phaseSeconds", TrafficLights.phaseSeconds},
                        {"lastSecond", TrafficLights.lastSecond}};
  j["MissionClock"] = {{"hours", F(MissionClock.hours)},
                       {"minutes", F(MissionClock.minutes)},
                       {"seconds", F(MissionClock.seconds)}};
  // Stored as a plain number, so the reader sees the tick count that was current when the dump was
  // made.
  j["TickCounter"] = TickCounter;
  j["FramesPerSecond"] = FramesPerSecond;
  j["StopGuide"] = {{"nextStop", StopGuide.nextStop},  {"dx", F(StopGuide.dx)},
                    {"dz", F(StopGuide.dz)},           {"distance", F(StopGuide.distance)},
                    {"bearing", F(StopGuide.bearing)}, {"atStop", StopGuide.atStop}};
  const StopServiceRecord& s = StopService;
  j["StopService"] = {{"doorsOpened", s.doorsOpened},     {"exchanging", s.exchanging},
                      {"alightAllowed", s.alightAllowed}, {"alightTurn", s.alightTurn},
                      {"boardTurn", s.boardTurn},         {"rocking", s.rocking},
                      {"rockCycles", s.rockCycles},       {"rockCyclesTarget", s.rockCyclesTarget},
                      {"rockTick", s.rockTick},           {"rockDown", s.rockDown},
                      {"rockKeepGoing", s.rockKeepGoing}, {"rockCycleDone", s.rockCycleDone}};
  j["Passengers"] = {{"onBoard", F(Passengers.onBoard)},
                     {"alighted", F(Passengers.alighted)},
                     {"boarded", F(Passengers.boarded)},
                     {"toAlight", F(Passengers.toAlight)},
                     {"toBoard", F(Passengers.toBoard)}};
  j["RunFinished"] = RunFinished;
  j["PenaltyPoints"] = F(PenaltyPoints);
  // The remark may be unset, and Text then turns it into null.
  j["PenaltyRemark"] = Text(PenaltyRemark);
  // Records of the extras only: under Klasyczny=1 the dump is the designed game's.
  if (ExtrasOn()) {
    // Under the extras these per-kind penalty totals add up alongside PenaltyPoints. Without the
    // extras the whole PenaltyKinds member is absent, not null.
    const PenaltyKindsRecord& k = PenaltyKinds;
    j["PenaltyKinds"] = {{"speeding", F(k.speeding)},
                         {"doorsAway", F(k.doorsAway)},
                         {"doorsOnPassengers", F(k.doorsOnPassengers)},
                         {"lastReason", k.lastReason},
                         {"reasonTicks", k.reasonTicks}};
    if (CollisionsOn()) {
      const CollisionStateRecord& c = CollisionState;
      // operator[] inserts the key into the PenaltyKinds object built just above. Without
      // collisions, PenaltyKinds simply has no "collisions" key.
      j["PenaltyKinds"]["collisions"] = F(k.collisions);
      j["Collisions"] = {{"count", c.count},
                         {"withCar", c.withCar},
                         {"lastImpactKmh", F(c.lastImpactKmh)},
                         {"points", F(c.points)},
                         {"touching", c.touching},
                         {"offRoad", c.offRoad},
                         {"swayTicks", c.swayTicks},
                         {"carPace", F(c.carPace)},
                         {"carProgress", F(c.carProgress)},
                         {"carWaiting", c.carWaiting}};
    }
    // The pause menu record is extras-only as well, so it sits inside the same ExtrasOn() branch.
    j["PauseMenu"] = {{"open", PauseMenu.open}, {"selection", PauseMenu.selection}};
  }
  j["Camera"] = {{"eyeX", F(Camera.eyeX)},       {"eyeY", F(Camera.eyeY)},
                 {"targetX", F(Camera.targetX)}, {"targetZ", F(Camera.targetZ)},
                 {"offsetZ", F(Camera.offsetZ)}, {"beamsOnTop", Camera.beamsOnTop}};
  j["RenderPassCount"] = RenderPassCount;
  j["WheelSpinAngle"] = F(WheelSpinAngle);
  j["Radio"] = {{"station", Radio.station}, {"lastStation", Radio.lastStation}};
  j["JoystickPosition"] = {{"x", JoystickPosition.x},
                           {"y", JoystickPosition.y},
                           {"z", JoystickPosition.z},
                           {"buttons", JoystickPosition.buttons}};
  // The parameter records are set per bus and per mission rather than changing every tick, so they
  // are added only on request.
  if (parameters) {
    const BusParametersRecord& p = BusParameters;
    j["BusParameters"] = {{"maxVelocity", F(p.maxVelocity)},
                          {"acceleration", F(p.acceleration)},
                          {"braking", F(p.braking)},
                          {"tankCapacity", F(p.tankCapacity)},
                          {"frontLeftWheelZ", F(p.frontLeftWheelZ)},
                          {"frontRightWheelZ", F(p.frontRightWheelZ)},
                          {"rearWheelsZ", F(p.rearWheelsZ)},
                          {"door1LeafAZ", F(p.door1LeafAZ)},
                          {"door1LeafBZ", F(p.door1LeafBZ)},
                          {"door2LeafAZ", F(p.door2LeafAZ)},
                          {"door2LeafBZ", F(p.door2LeafBZ)},
                          {"door3LeafAZ", F(p.door3LeafAZ)},
                          {"door3LeafBZ", F(p.door3LeafBZ)}};
    const MissionParametersRecord& m = MissionParameters;
    j["MissionParameters"] = {{"startX", F(m.startX)},
                              {"startZ", F(m.startZ)},
                              {"startHeading", F(m.startHeading)},
                              {"startFuel", F(m.startFuel)},
                              {"startHour", F(m.startHour)},
                              {"startMinute", F(m.startMinute)},
                              {"fuelStationX", F(m.fuelStationX)},
                              {"fuelStationZ", F(m.fuelStationZ)}};
    json xs = json::array(), zs = json::array();
    // The loop bound is clamped to 0..StopCapacity so the arrays are never read past their end.
    // For example, a count of -1 gives empty x and z arrays.
    int n =
        StopList.count < 0 ? 0 : (StopList.count > StopCapacity ? StopCapacity : StopList.count);
    for (int i = 0; i < n; ++i) {
      xs.push_back(F(StopList.x[i]));
      zs.push_back(F(StopList.z[i]));
    }
    // "count" keeps the raw value, so a count outside the range shows up as a count that differs
    // from the length of the arrays.
    j["StopList"] = {{"count", StopList.count}, {"x", xs}, {"z", zs}};
    if (ExtrasOn()) {
      json names = json::array(), headings = json::array();
      // The bound checks both the stored count and StopCapacity; a negative count gives empty
      // arrays. Names and headings stay index-aligned, one pair per stop.
      for (int i = 0; i < StopNames.count && i < StopCapacity; ++i) {
        names.push_back(StopNames.name[i]);
        headings.push_back(F(StopNames.heading[i]));
      }
      j["StopNames"] = {{"name", names}, {"heading", headings}};
    }
  }
  // MenuState is only meaningful on the title screen, so the caller decides whether to include it.
  if (menu) j["MenuState"] = Menu();
  return j;
}
