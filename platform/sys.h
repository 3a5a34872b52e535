#pragma once
// The platform layer: the Linux stand-in for the Windows services the game uses.
// Plain functions with a Sys prefix; the game calls down, input comes up as messages.
// Only platform/*.cpp include SDL.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// ---- window messages --------------------------------------------------------------------

enum SysMessageKind : int {
  SYS_MSG_NONE = 0,
  SYS_MSG_CREATE,   // window created (sent from inside SysCreateWindow, context current)
  SYS_MSG_SIZE,     // lParam: low word width, high word height
  SYS_MSG_CLOSE,    // the desktop asked the window to close
  SYS_MSG_KEYDOWN,  // wParam: Windows virtual-key code; auto-repeats arrive as more key downs
  SYS_MSG_KEYUP,    // wParam: Windows virtual-key code
  SYS_MSG_QUIT,     // posted quit; wParam: exit code
};

struct SysMessage {
  int kind = SYS_MSG_NONE;
  std::uint32_t wParam = 0;
  std::uint32_t lParam = 0;
};

// Handler the window's messages are dispatched to (the game's MainWindowProc).
using SysWindowProc = long (*)(int kind, std::uint32_t wParam, std::uint32_t lParam);

// Creates the borderless window at (0, 0) with a GL context (double buffer, 16-bit depth,
// no alpha or stencil) and makes it current; sends SYS_MSG_CREATE to proc before returning.
// Returns false (with the reason in SysLastError) when no display or window can be had.
bool SysCreateWindow(const char* title, int width, int height, SysWindowProc proc);
// How the next SysCreateWindow shows the game (an opt-in extra; 0 is the designed way):
// 0 borderless window at (0, 0), the display mode is changed by SysChangeDisplayMode;
// 1 full screen at the desktop's own size, the game drawn at its size off screen and scaled
//   to fit with its aspect kept; 2 a decorated, resizable window, centred in the desktop's
//   work area at the game's size or smaller to fit it, the picture scaled as in 1.
// In 1 and 2 no display mode is listed or changed. Size messages carry the game's size.
void SysSetScreenMode(int mode);
// The mode in force (1 falls back to 2 when the GL driver has no off-screen buffers).
int SysScreenMode();
// Switches the running window to screen mode 1 or 2 (the display mode, if changed, goes
// back first). The window and its GL context stay, so every texture and display list does.
// False, with nothing changed, when there is no window, modes are hidden (headless runs) or
// the GL driver has no off-screen buffers to scale with.
bool SysSwitchScreenMode(int mode);
// While on, F11 and Alt+Enter switch between full screen (1; also from a changed display
// mode) and the centred window (2), and F11 never reaches the game as a key. Off at start.
void SysSetScreenModeKeys(bool on);
// Shows the window (the game calls it after creation, step 7 of start-up).
void SysShowWindow();
// Releases the GL context (makes none current first); the window stays.
void SysDeleteGLContext();
// True while a GL context exists.
bool SysHasGLContext();
// Destroys the window (and its context, if still there).
void SysDestroyWindow();
// Swaps the window's buffers; does nothing without a context.
void SysSwapBuffers();
// Called right before every buffer swap while set (the headless runner's screenshots read
// the finished frame there); nullptr removes it.
void SysSetSwapHook(void (*hook)());
// Takes one waiting message without blocking; false when none is waiting.
// Window-system events are translated here; the caller dispatches with SysDispatchMessage.
bool SysPollMessage(SysMessage* out);
// As SysPollMessage, but sleeps up to timeoutMs for a message to arrive.
bool SysWaitMessage(SysMessage* out, std::uint32_t timeoutMs);
// Hands a message to the window procedure; returns its result.
long SysDispatchMessage(const SysMessage& msg);
// Queues a quit message with the exit code.
void SysPostQuitMessage(int code);
// Text of the last window/display failure.
const char* SysLastError();

// ---- time -------------------------------------------------------------------------------

// High-resolution counter and its frequency (counts per second).
std::uint64_t SysPerformanceCounter();
std::uint64_t SysPerformanceFrequency();
// Milliseconds since the system started (wrapping), or the value of the injected clock.
std::uint32_t SysTickCount();
// Injects a clock for tests and the headless runner; nullptr restores the real one.
void SysSetTickSource(std::uint32_t (*source)());
// Injects a performance counter for tests; nullptr restores the real one.
void SysSetPerformanceCounterSource(std::uint64_t (*counter)(), std::uint64_t frequency);
// Sleeps the calling thread (always real time).
void SysSleepMicroseconds(std::uint32_t microseconds);

// ---- signals ----------------------------------------------------------------------------

// Installs the handlers once (the entry point, first of all; SysEnsureVideo too): SIGINT,
// SIGTERM and SIGHUP only ask for the orderly exit, which SysPollMessage hands up as one
// close message; the same signal again ends the process the default way. SIGXFSZ is ignored
// (a write past ulimit -f fails as on a full disk). Fatal signals keep
// their default action; the display watcher restores the desktop mode after them.
void SysInstallSignalHandlers();
// True once SIGINT, SIGTERM or SIGHUP arrived.
bool SysQuitRequested();

// ---- single instance --------------------------------------------------------------------

enum SysInstanceLockResult : int {
  SysLockTaken = 0,   // this process holds the lock now
  SysLockHeld = 1,    // a running copy holds it
  SysLockFailed = 2,  // it could not be checked; SysInstanceLockError says what and where
};
// Takes the named single-instance lock in a folder only this user can write
// ($TREVIK_LOCK_DIR, else $XDG_RUNTIME_DIR, else a 0700 folder "trevik-UID" of this user in
// $TMPDIR or /tmp).
// The lock is an OS record lock: it goes with the process, even after a crash, and a child
// process never holds it.
SysInstanceLockResult SysAcquireInstanceLock(const char* name);
// What failed, and where, after SysLockFailed (Polish, one sentence without a full stop).
const char* SysInstanceLockError();
// Lets the lock go (tests).
void SysReleaseInstanceLock();

// ---- message boxes ----------------------------------------------------------------------

// Shows a modal message. Always written to stderr; shown as a box only when a real display
// is there and the run is not headless (TREVIK_HEADLESS unset); never blocks headless runs.
void SysShowMessage(const char* text, const char* caption);
// Receives every message shown (tests, headless runner); nullptr removes it.
void SysSetMessageHook(void (*hook)(const char* caption, const char* text));

// ---- display modes ----------------------------------------------------------------------

struct SysDisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // 24-bit modes are reported as 32
  int refreshRate = 0;
};
// Mode `index` of the current display, from 0; false when there are no more.
bool SysEnumDisplayMode(int index, SysDisplayMode* out);
// Whether the mode could be set (a test, nothing changes).
bool SysTestDisplayMode(const SysDisplayMode& mode);
// Switches the display (full screen at that size); not stored in the system's settings.
bool SysChangeDisplayMode(const SysDisplayMode& mode);
// Returns the display to the desktop mode; safe to call any number of times.
void SysRestoreDisplayMode();
// Headless runs never touch the display: with this set, no mode is listed.
void SysSetDisplayModesHidden(bool hidden);
bool SysDisplayModesHidden();
// The desktop's own mode (24-bit reported as 32); false without a display, or when hidden.
bool SysDesktopDisplayMode(SysDisplayMode* out);

// ---- cursor, joystick -------------------------------------------------------------------

void SysShowCursor(bool show);
// The joystick: the first connected game controller or plain joystick (plugged in or out
// at any time), x and y in 0..65535, centre 32768. A controller steers with its left stick
// (a wheel's mapping puts its wheel there) and its triggers or pedals make y: throttle
// toward 0, brake toward 65535, both at rest the centre. A plain joystick gives axes 0, 1.
// False when none is connected (values untouched).
bool SysJoystickPosition(std::uint32_t* x, std::uint32_t* y);
// Whether a controller is connected now (polls like SysJoystickPosition).
bool SysJoystickConnected();
// Travel around the centre (and at a trigger's rest) that reads as rest, in percent 0..90.
void SysSetJoystickDeadZone(int percent);
// Replaces joystick 0 by a scripted one (headless runner): present with that position, or
// absent. SysClearJoystickOverride goes back to the real device.
void SysOverrideJoystick(bool present, std::uint32_t x, std::uint32_t y);
// The mapping files (gamecontrollerdb.txt beside the program and in the run folder) are read
// when the first device is seen, never for a game without one. Each is bounded:
constexpr std::size_t kControllerMappingsMaxBytes = 2 * 1024 * 1024;
constexpr int kControllerMappingsMaxLines = 20000;
// Adds this system's lines of a mapping file to `mappings` (device GUID -> line). False when
// there is no such file (error empty) or it is refused (beyond the limits, not a regular
// file: error names it and why), then nothing is added.
bool SysReadControllerMappings(const std::string& path,
                               std::unordered_map<std::string, std::string>* mappings,
                               std::string* error);
void SysClearJoystickOverride();

// The buttons of the game controller in use, by SDL's numbers (0 A, 1 B, 2 X, 3 Y, 4 Back,
// 6 Start, 9/10 left/right shoulder, 11..14 d-pad up, down, left, right …): bit n is button
// n held. stickY is its left stick's y (-32768 up .. 32767 down). False, with nothing
// written, when no game controller is in use (none, a plain joystick, or the override).
bool SysControllerButtons(std::uint32_t* held, int* stickY);
constexpr int SysPadButtonCount = 21;
// A button from its name ("A", "LeftShoulder", "DpUp" …, any letter case); -1 when unknown.
int SysPadButtonFromName(const std::string& name);
// The name SysPadButtonFromName reads; "" for a number out of range.
const char* SysPadButtonName(int button);

// ---- keys by position -------------------------------------------------------------------

// Positions of keys are SDL scancodes (the USB usage numbers), 1..SysScancodeCount-1.
constexpr int SysScancodeCount = 512;
// With a map set (an extra), a key reaches the game by its position: the map gives the
// virtual key of each position, 0 for a position passed on as nothing. An empty map goes
// back to the designed way: a key is the virtual key of the symbol the desktop's layout
// gives it. A key of no known position always goes by its symbol.
void SysSetKeyMap(const std::vector<std::uint8_t>& virtualKeyByScancode);
// The virtual key of a position on a US layout; 0 for a position the game does not know.
int SysUsVirtualKey(int scancode);
// The position of a virtual key on a US layout; 0 when none has it.
int SysScancodeOfVirtualKey(int virtualKey);
// A position from its name: SDL's scancode names ("Up", "PageDown", "Keypad 7", "F1") or
// the words for punctuation ("Comma", "Period", "Slash", "Semicolon" …), any letter case,
// spaces ignored; 0 when unknown.
int SysScancodeFromName(const std::string& name);
// The name of a position as SysScancodeFromName reads it ("Period", "Keypad 7", "A").
std::string SysScancodeName(int scancode);
// The character the key at a position types on the desktop's layout now, as SDL names it
// ("A", "É", ";"); "" for a key that types none (arrows, F keys, Delete, Space …).
std::string SysKeyLabel(int scancode);

// The position of a key from the Linux input layer's code (evdev, as an X or Wayland key
// code less 8); 0 for codes the table does not hold.
int SysScancodeFromEvdev(int code);

// ---- files ------------------------------------------------------------------------------

// Current directory (any length).
std::string SysCurrentDirectory();
// Names (not paths) of regular files in `folder` whose name ends in `extension`
// (e.g. ".mp3"), matched without regard to case, sorted by name. `folder` is used as a
// prefix exactly as given ("" = current directory).
std::vector<std::string> SysFindFiles(const std::string& folder, const char* extension);
// Folder holding the running program.
std::string SysProgramDirectory();

// Files named from outside (the command line, the run folder): regular files only. Opened
// without blocking, so a FIFO or a device is refused at once instead of stalling the start;
// for writing never through a final symbolic link. Returns the descriptor (blocking again,
// closed on exec), or -1 with `error`: one line naming the path and what is wrong with it.
enum SysFileUse : int {
  SysFileRead = 0,
  SysFileWrite,      // created, or emptied
  SysFileWriteKeep,  // created, or opened as it is (the caller empties it when it may)
};
int SysOpenRegularFile(const std::string& path, SysFileUse use, std::string* error);
// Reads `fd` to its end into `out`, never more than maxBytes; false with `error` (naming
// `path`) when the file holds more, a read fails or an orderly exit was asked for meanwhile.
bool SysReadFileBounded(int fd, const std::string& path, std::size_t maxBytes, std::string* out,
                        std::string* error);
// Opens (SysOpenRegularFile) and reads a whole file of at most maxBytes.
bool SysReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* out,
                        std::string* error);
// Writes all `size` bytes, through short writes and interruptions; false on a failure (errno
// kept), with the bytes written before it in *written.
bool SysWriteAll(int fd, const void* data, std::size_t size, std::size_t* written);
// Whether `path` may be written later by SysOpenRegularFile (checked at start, so a bad path
// is said before a long run): absent, or a regular file that is no symbolic link. False with
// `error` otherwise.
bool SysWritablePath(const std::string& path, std::string* error);
// Opens with SysFileWrite and writes `text` whole; false with `error` naming the path.
bool SysWriteRegularFile(const std::string& path, const std::string& text, std::string* error);

// ---- programs ---------------------------------------------------------------------------

// Runs the program argv[0] (a path) with exactly these arguments, never through a shell, with
// this process's environment, standard output and errors, and waits for it to end. Returns its
// exit code, or 128 + the signal that ended it; -1 with `error` when it could not be started.
int SysRunProgram(const std::vector<std::string>& argv, std::string* error);
