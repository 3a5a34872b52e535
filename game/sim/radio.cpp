#include "game/sim/radio.h"

#include <vector>

#include "game/sim/tick_input.h"
#include "game/sound/sound_bank.h"
#include "game/sound/sound_layer.h"
#include "platform/sys.h"

RadioRecord Radio;
int RadioTrackLengthMs[kRadioStreamCount];

namespace {

SoundStreamHandle CurrentStream() { return CurrentRadioStream(); }

int CurrentTrackLength() {
  if (Radio.station < 0 || Radio.station >= kRadioStreamCount) return 0;
  return RadioTrackLengthMs[Radio.station];
}

void PlayFromStart() {
  SoundStreamSetTime(CurrentStream(), 0);
  SoundStreamPlay(RadioChannel, CurrentStream());
}

}  // namespace

SoundStreamHandle CurrentRadioStream() {
  if (Radio.station < 0 || Radio.station >= kRadioStreamCount) return 0;
  return RadioStreams[Radio.station];
}

void ScanRadioFolder(const std::string& folder) {
  // The previous run's stations are closed, so rescans never run the stream table dry.
  for (int i = FirstRadioStation; i <= Radio.lastStation && i < kRadioStreamCount; ++i) {
    SoundStreamClose(RadioStreams[i]);
    RadioStreams[i] = 0;
    RadioTrackLengthMs[i] = 0;
  }
  Radio.station = FirstRadioStation - 1;
  const std::vector<std::string> names = SysFindFiles(folder, ".mp3");
  for (const std::string& name : names) {
    if (Radio.station >= MaxRadioStation) break;
    Radio.station += 1;
    // Single play: a finished track must report its end so the radio moves on.
    const std::string path = folder + name;
    RadioStreams[Radio.station] = SoundStreamOpen(path.c_str(), SoundPlayOnce);
    RadioTrackLengthMs[Radio.station] = SoundStreamGetLengthMs(RadioStreams[Radio.station]);
  }
  Radio.lastStation = Radio.station;
  Radio.station = FirstRadioStation;
}

void RadioStep() {
  bool restarted = false;  // this tick's keys started the current station from its start
  // Key 1: previous station from its start.
  if (KeyPressed('1', KeyLatches.radio1) && Radio.station > FirstRadioStation) {
    Radio.station -= 1;
    PlayFromStart();
    restarted = true;
  }
  // Key 2: the current station from its start.
  if (KeyPressed('2', KeyLatches.radio2) && Radio.station >= FirstRadioStation) {
    PlayFromStart();
    restarted = true;
  }
  // Key 3: silence while held.
  if (TickInput.keys['3']) SoundStreamStop(CurrentStream());
  // Key 4: next station from its start.
  if (KeyPressed('4', KeyLatches.radio4) && Radio.station < Radio.lastStation) {
    Radio.station += 1;
    PlayFromStart();
    restarted = true;
  }
  // A finished track hands over to the next station. An unreadable first station reports
  // 0 of 0 and must not start the radio on its own right after a scan. A track started this
  // tick stands at 0: it has ended only if it is empty.
  const int length = CurrentTrackLength();
  const bool ended = restarted ? length <= 0 : TickInput.radioTrackEnded != 0;
  if (ended && Radio.station < Radio.lastStation &&
      (Radio.station > FirstRadioStation || length > 0)) {
    Radio.station += 1;
    SoundStreamPlay(RadioChannel, CurrentStream());
  }
}

void StopRadioStation() { SoundStreamStop(CurrentStream()); }

void ResetRadio() {
  Radio = RadioRecord{};
  for (int& length : RadioTrackLengthMs) length = 0;
}
