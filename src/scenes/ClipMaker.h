#pragma once
// Builds animation clips for a state machine whose clips all drive the same channels: each clip
// writes every channel, the ones it does not animate at their rest value, so whatever one state
// left behind is put back by the next.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/math/AnimationCurve.h"

namespace tarnwick {

using ClipChannel = std::pair<std::string, tw::TrackProperty>;
using ClipChannels = std::vector<std::pair<ClipChannel, float>>;  // channel and rest value

class ClipMaker {
 public:
  ClipMaker(const ClipChannels& channels, std::string name, float length, bool loop)
      : channels_(channels), clip_(std::make_shared<tw::AnimationClip>(std::move(name), length, loop)) {}

  ClipMaker& track(const std::string& path, tw::TrackProperty p, tw::AnimationCurve curve) {
    curves_[{path, p}] = std::move(curve);
    return *this;
  }
  // Smooth keys through (time, value) pairs with flat tangents: eases in and out of each pose.
  ClipMaker& pose(const std::string& path, tw::TrackProperty p, const std::vector<std::pair<float, float>>& keys) {
    std::vector<tw::Keyframe> k;
    for (auto [t, v] : keys) k.push_back({t, v, 0.0f, 0.0f});
    return track(path, p, tw::AnimationCurve(std::move(k)));
  }
  ClipMaker& event(float time, std::string fn) {
    clip_->addEvent(time, std::move(fn));
    return *this;
  }
  std::shared_ptr<tw::AnimationClip> build() {
    for (const auto& [channel, rest] : channels_) {
      auto it = curves_.find(channel);
      clip_->addTrack(channel.first, channel.second,
                      it != curves_.end() ? it->second : tw::AnimationCurve::constant(rest));
    }
    return clip_;
  }

 private:
  const ClipChannels& channels_;
  std::shared_ptr<tw::AnimationClip> clip_;
  std::map<ClipChannel, tw::AnimationCurve> curves_;
};

// A loop swinging between offset + a and offset - a over one period, starting at offset + a.
inline std::vector<std::pair<float, float>> swing(float period, float a, float offset = 0.0f) {
  return {{0.0f, offset + a}, {period * 0.5f, offset - a}, {period, offset + a}};
}

}  // namespace tarnwick
