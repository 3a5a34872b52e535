// The joystick read from game controllers, wheels and plain sticks, on SDL's virtual devices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys_internal.h"

namespace {
enum Kind { Gamepad, Wheel, Stick };

// A gamepad SDL maps by itself (triggers rest at -32768), a wheel whose pedals rest at +32767
// and are mapped by a gamecontrollerdb.txt line, and a two-axis stick without a mapping.
int Attach(Kind kind) {
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  if (kind == Gamepad) {
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = 6;
    d.nbuttons = 15;
    d.name = "test pad";
  } else if (kind == Wheel) {
    d.type = SDL_JOYSTICK_TYPE_WHEEL;
    d.naxes = 3;
    d.vendor_id = 0x1234;
    d.product_id = 0x5678;
    d.name = "test wheel";
  } else {
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 2;
    d.nbuttons = 2;
    d.vendor_id = 0x4321;
    d.name = "test stick";
  }
  return SDL_JoystickAttachVirtualEx(&d);
}

struct Device {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID id = -1;
  explicit Device(Kind kind) {
    index = Attach(kind);
    joystick = SDL_JoystickOpen(index);
    id = SDL_JoystickInstanceID(joystick);
    if (kind == Gamepad) {
      SDL_JoystickSetVirtualAxis(joystick, 4, -32768);
      SDL_JoystickSetVirtualAxis(joystick, 5, -32768);
    } else if (kind == Wheel) {
      SDL_JoystickSetVirtualAxis(joystick, 1, 32767);
      SDL_JoystickSetVirtualAxis(joystick, 2, 32767);
    }
  }
  void Unplug() {
    // The device's index moves as others come and go; its instance id does not.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
};

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The wheel's mapping comes from a gamecontrollerdb.txt in the folder the game runs in.
    int w = Attach(Wheel);
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(w), guid, sizeof guid);
    SDL_JoystickDetachVirtual(w);
    char tmpl[] = "/tmp/trevik-pad-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::ofstream(dir_ + "/gamecontrollerdb.txt")
        << "# steering wheel with pedals\n"
        << guid << ",test wheel,leftx:a0,righttrigger:a1~,lefttrigger:a2~,platform:Linux,\n";
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    SysSetJoystickDeadZone(8);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

struct AxisValue {
  int axis, value;
};
struct Case {
  const char* name;
  Kind kind;
  std::vector<AxisValue> axes;
  int deadZone;
  std::uint32_t x, y;
};
}  // namespace

TEST_F(ControllerTest, CombinedPositionForEachDevice) {
  const Case cases[] = {
      {"pad at rest", Gamepad, {}, 8, 32768, 32768},
      {"pad stick full left", Gamepad, {{0, -32768}}, 8, 0, 32768},
      {"pad stick full right", Gamepad, {{0, 32767}}, 8, 65535, 32768},
      {"pad stick inside the dead zone", Gamepad, {{0, 2500}}, 8, 32768, 32768},
      {"pad stick half right, stretched past the dead zone",
       Gamepad,
       {{0, 16384}},
       8,
       47727,
       32768},
      {"pad stick half right, no dead zone", Gamepad, {{0, 16384}}, 0, 49152, 32768},
      {"pad full throttle (right trigger)", Gamepad, {{5, 32767}}, 8, 32768, 0},
      {"pad full brake (left trigger)", Gamepad, {{4, 32767}}, 8, 32768, 65535},
      {"pad both triggers", Gamepad, {{4, 32767}, {5, 32767}}, 8, 32768, 32767},
      {"pad stick's y is not the pedal", Gamepad, {{1, -32768}}, 8, 32768, 32768},
      {"wheel at rest", Wheel, {}, 8, 32768, 32768},
      {"wheel right lock, full throttle", Wheel, {{0, 32767}, {1, -32768}}, 8, 65535, 0},
      {"wheel left lock, full brake", Wheel, {{0, -32768}, {2, -32768}}, 8, 0, 65535},
      {"wheel half throttle", Wheel, {{1, 0}}, 8, 32768, 17810},
      {"stick at rest", Stick, {}, 8, 32768, 32768},
      {"stick corner", Stick, {{0, -32768}, {1, 32767}}, 8, 0, 65535},
      {"stick inside the dead zone", Stick, {{0, -2000}, {1, 2000}}, 8, 32768, 32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SysSetJoystickDeadZone(c.deadZone);
    Device d(c.kind);
    for (const AxisValue& a : c.axes) SDL_JoystickSetVirtualAxis(d.joystick, a.axis, a.value);
    std::uint32_t x = 1, y = 1;
    ASSERT_TRUE(SysJoystickPosition(&x, &y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    d.Unplug();
  }
}

TEST_F(ControllerTest, NoneThenPluggedThenPulledOut) {
  std::uint32_t x = 7, y = 9;
  EXPECT_FALSE(SysJoystickPosition(&x, &y));  // none at all: nothing read
  EXPECT_EQ(x, 7u);
  EXPECT_EQ(y, 9u);

  Device stick(Stick);  // plugged in while running
  SDL_JoystickSetVirtualAxis(stick.joystick, 0, 32767);
  ASSERT_TRUE(SysJoystickPosition(&x, &y));
  EXPECT_EQ(x, 65535u);

  Device pad(Gamepad);  // a second one: the first stays in use
  SDL_JoystickSetVirtualAxis(pad.joystick, 0, -32768);
  ASSERT_TRUE(SysJoystickPosition(&x, &y));
  EXPECT_EQ(x, 65535u);

  stick.Unplug();  // the first pulled out mid-run: the next one takes over
  ASSERT_TRUE(SysJoystickPosition(&x, &y));
  EXPECT_EQ(x, 0u);

  SDL_JoystickSetVirtualAxis(pad.joystick, 5, 32767);  // full throttle, then pulled out
  ASSERT_TRUE(SysJoystickPosition(&x, &y));
  EXPECT_EQ(y, 0u);
  pad.Unplug();
  EXPECT_FALSE(SysJoystickPosition(&x, &y));
  EXPECT_FALSE(SysJoystickConnected());
}
