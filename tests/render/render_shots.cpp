// render_shots RUN_DIR OUT_DIR [WIDTH HEIGHT]: loads a run from RUN_DIR/Dane straight from
// the start-up (as the command line "V" does), then writes small PNGs of camera presets
// 1-5 by day, one by night, and one with both mirrors, into OUT_DIR.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/render/game_frame.h"
#include "game/render/screenshot.h"
#include "game/shell/flow.h"
#include "game/shell/frame.h"
#include "game/shell/graphics.h"
#include "game/shell/settings.h"
#include "game/sim/camera.h"
#include "platform/sys.h"

namespace {
bool Shot(const std::string& dir, const char* name) {
  // Two ticks settle the frame (the colour buffer is never cleared during a run).
  for (int i = 0; i < 2; ++i) RunFrame();
  DrawGameViews();
  const std::string path = dir + "/" + name;
  const bool ok = WriteScreenshotPng(path.c_str(), 320, 240);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUN_DIR OUT_DIR [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  const std::string outDir = argv[2];
  if (chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  ReadCommandLine("V");
  ReadSettingsFrom("Opcje.ini");
  GameSettings.screenWidth = argc > 4 ? std::atoi(argv[3]) : 640;
  GameSettings.screenHeight = argc > 4 ? std::atoi(argv[4]) : 480;
  GameSettings.daylight = 1;
  SysSetDisplayModesHidden(true);
  if (!SysCreateWindow("render shots", GameSettings.screenWidth, GameSettings.screenHeight,
                       nullptr)) {
    std::fprintf(stderr, "%s\n", SysLastError());
    return 1;
  }
  StartGraphics();
  if (!SysHasGLContext()) return 1;
  bool ok = true;
  const char* names[5] = {"f1_cab.png", "f2_rear.png", "f3_bumper.png", "f4_roof.png",
                          "f5_front.png"};
  for (int preset = 1; preset <= 5; ++preset) {
    SelectCameraPreset(preset);
    ok &= Shot(outDir, names[preset - 1]);
  }
  SelectCameraPreset(2);
  RenderPassCount = 3;
  ok &= Shot(outDir, "f2_mirrors.png");
  RenderPassCount = 1;
  GameSettings.daylight = 0;
  SetupLighting();
  ok &= Shot(outDir, "f2_night.png");
  SelectCameraPreset(1);
  ok &= Shot(outDir, "f1_night.png");
  SysDestroyWindow();
  return ok ? 0 : 1;
}
