// A daily run's stored ghost as the game reads it back before a later attempt: any bytes the
// daily records hold. What decodes must encode again and decode to the same track.

#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "src/game/daily/Ghost.h"

TW_FUZZ_TARGET(ghost) {
  std::optional<tarnwick::GhostTrack> track = tarnwick::decodeGhost(tw::fuzz::text(data, size));
  if (!track) return 0;
  (void)track->at(track->duration() * 0.5);
  const std::string again = tarnwick::encodeGhost(*track);
  std::optional<tarnwick::GhostTrack> back = tarnwick::decodeGhost(again);
  if (!back || back->samples.size() != track->samples.size() || tarnwick::encodeGhost(*back) != again) std::abort();
  return 0;
}
