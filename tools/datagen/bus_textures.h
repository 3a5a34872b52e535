#pragma once
// Pictures of one bus model (livery, glass, interior, instruments, lamps).
#include "tools/datagen/tex_kit.h"

namespace wg {

struct BusStyle {
  const char* folder;  // "Dane/Autobusy/Urbino12"
  const char* label;   // model plate on the rear
  double front, rear;  // bus-frame z of the front and rear faces
  double frontAxle, rearAxle;
  double roof;               // roof height
  double winBottom, winTop;  // side window band
  double rake;               // how far the windscreen top leans back
  double bay;                // window bay length along the side
  double doors[3];           // front edge z of each door (openings 1.2 long)
  double doorTop;
  Col body, upper, stripe, skirt;
  double maxVelocity, acceleration, braking, tank;
  bool roundFront;  // rounded corners and a split windscreen
};

struct BusTextures {
  int side, sideLeft, front, rear, roof, roofEdge, well, leaf, leafEdge;
  int tyre, hub, tread;
  int floor, wallIn, ceiling, seat, seatBack, pole, dash, dashTop, dial, wheel, needle;
  int doorLamp[3], partition, header, grey;
  int glowAmber, glowRed, glowWhite, glowHead;
  int beamPool;  // the high beams' light on the road ahead
};

BusTextures MakeBusTextures(TexList& list, const BusStyle& s);

}  // namespace wg
