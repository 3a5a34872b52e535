#include "game/sim/radio.h"

RadioRecord Radio;
RadioKeyLatchesRecord RadioKeyLatches;

void ScanRadioFolder(const std::string&) {}
void RadioStep() {}
void StopRadioStation() {}
void ResetRadio() {
  Radio = RadioRecord{};
  RadioKeyLatches = RadioKeyLatchesRecord{};
}
