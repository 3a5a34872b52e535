#include "game/sim/radio.h"

RadioRecord Radio;

void ScanRadioFolder(const std::string&) {}
void RadioStep() {}
void StopRadioStation() {}
void ResetRadio() {
  Radio = RadioRecord{};
}
