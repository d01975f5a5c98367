#pragma once
// Sound through OpenAL Soft: one device and context, a fixed pool of sources (voices), one
// buffer per clip uploaded on first use, and the mixer's low-pass as an EFX filter per source
// when the device offers ALC_EXT_EFX (without it the low-pass is skipped, the rest still plays).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace tw {

class OpenALBackend : public AudioBackend {
 public:
  // Opens `deviceName` (empty: the system default). Check isOpen(); a backend that did not
  // open plays nothing.
  explicit OpenALBackend(const std::string& deviceName = {}, int maxVoices = 32);
  ~OpenALBackend() override;
  OpenALBackend(const OpenALBackend&) = delete;
  OpenALBackend& operator=(const OpenALBackend&) = delete;

  bool isOpen() const { return context_ != nullptr; }
  const std::string& deviceName() const { return deviceName_; }
  bool hasEfx() const { return efx_.genFilters != nullptr; }

  std::string_view name() const override { return "OpenAL"; }
  bool hasOutput() const override { return isOpen(); }
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setParams(VoiceId voice, const VoiceParams& params) override;
  VoiceState state(VoiceId voice) const override;
  std::optional<VoiceInfo> inspect(VoiceId voice) const override;
  void update(float unscaledDt) override;
  void setOutputPaused(bool paused) override;
  void releaseClip(uint64_t clipId) override;

 private:
  struct Slot {
    unsigned source = 0;
    unsigned filter = 0;  // 0 without EFX
    VoiceId voice = kNoVoice;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it plays
    VoiceParams params;
    bool paused = false;
    bool heldForBackground = false;  // paused by setOutputPaused, resumed by it
    uint64_t startedAt = 0;          // play order, to steal the oldest voice
  };
  struct Efx {
    void (*genFilters)(int, unsigned*) = nullptr;
    void (*deleteFilters)(int, const unsigned*) = nullptr;
    void (*filteri)(unsigned, int, int) = nullptr;
    void (*filterf)(unsigned, int, float) = nullptr;
  };

  Slot* find(VoiceId voice);
  const Slot* find(VoiceId voice) const;
  Slot* freeSlot();
  unsigned bufferFor(const AudioClip& clip);
  // Sends what changed since the last call, or everything.
  void apply(Slot& slot, const VoiceParams& params, bool all = false);
  void release(Slot& slot);
  void loadEfx();
  bool checkError(const char* what);

  // ALCdevice* and ALCcontext*, kept opaque so the AL headers stay out of this one.
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  size_t maxVoices_;
  std::vector<Slot> slots_;
  std::unordered_map<uint64_t, unsigned> buffers_;
  Efx efx_;
  void (*pauseDevice_)(void*) = nullptr;  // ALC_SOFT_pause_device, when present
  void (*resumeDevice_)(void*) = nullptr;
  bool outputPaused_ = false;
  VoiceId nextVoice_ = 1;
  uint64_t playCount_ = 0;
  bool warnedBusy_ = false;
  bool warnedError_ = false;
};

}  // namespace tw
