// A daily run's stored ghost as the game reads it back before a later attempt: any bytes the
// daily records hold. What decodes must store again and read back as the same track: the same
// placements and states, rotations within their quantisation.

#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "fuzz/FuzzTarget.h"
#include "src/game/daily/Ghost.h"

TW_FUZZ_TARGET(ghost) {
  std::optional<tarnwick::GhostTrack> track = tarnwick::decodeGhost(tw::fuzz::text(data, size));
  if (!track) return 0;
  (void)track->at(track->duration() * 0.5);
  std::optional<tarnwick::GhostTrack> back = tarnwick::decodeGhost(tarnwick::encodeGhost(*track));
  if (!back || back->samples.size() != track->samples.size() || back->stateNames != track->stateNames) std::abort();
  for (size_t k = 0; k < track->samples.size(); ++k) {
    const tarnwick::GhostSample& a = track->samples[k];
    const tarnwick::GhostSample& b = back->samples[k];
    if (a.position != b.position || a.states != b.states) std::abort();
    if (std::fabs(glm::dot(a.rotation, b.rotation)) < 0.9995f) std::abort();
  }
  return 0;
}
