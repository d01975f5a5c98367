/*
 * Packs a run into a compact byte string and plays such a string back as a see-through figure
 * beside a later run. DailyGhost::awake starts it: it puts a recorder on the level's object, gives
 * the daily run a callback that encodes what the recorder holds when called, and, if stored bytes
 * exist, decodes them into a runner. Recorder and runner own separate clocks that advance in
 * RUNNING frames alone, so run time is the key by which a sample finds its moment. encodeGhost and
 * decodeGhost carry the same running values from the same start values, so a change to one must be
 * mirrored in the other.
 */
#include "src/game/daily/Ghost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/daily/DailyRun.h"
#include "src/game/replay/CrashReplay.h"
#include "src/player/CharacterBasicController.h"
#include "src/player/CharacterSpawnController.h"

namespace tarnwick {

namespace {

// --- stored form -----------------------------------------------------------------------------
//
//   "TWGH", u8 version, u8 samples per second (10),
//   u8 length + the character template's name,
//   u8 animators (0..4), u8 state names (0..64), each u8 length + name,
//   u16 samples (1..6001), then per sample a flags byte and what it names:
//     the z step from the previous sample: the same step again (bits 2-3 = 0), the step's
//     change as i8 (1), the step as i16 (2) or i32 (3); x as i16 when it changed (kX), y as i16
//     when it changed (kY); the root's rotation in 32 bits when it changed (kRotation); one
//     byte per animator when a state changed (kStates). Other bits are refused.
//   All little-endian. Positions in 1/512 unit; the z steps add up exactly, so the path does
//   not drift however long the run. Rotations keep their three smallest parts in 10 bits each.
//   Running straight on at a steady speed costs 2 bytes a sample, so even a run of 10 minutes
//   stays near 13 KB.

constexpr char kMagic[4] = {'T', 'W', 'G', 'H'};
// decodeGhost accepts this number alone, so a change of layout needs a new one, and tracks stored
// under the old number are then refused.
constexpr uint8_t kVersion = 1;
// A power of two, so dividing a stored integer by it is exact. 1.3 units becomes 665.6, is rounded
// to 666 and reads back as 1.30078. In 16 bits, x and y reach just under 64 units either way.
constexpr float kPositionScale = 512.0f;
// Along the road a float holds every 1/512 unit up to 2^24 of them (32768 units), far past where
// 10 minutes of the fastest running reach; beyond that a position would not read back exactly.
constexpr int64_t kMaxRoadQuanta = int64_t{1} << 24;
// Bit 0 is the rotation, bit 1 the states, bits 2-3 the step form, bit 4 x and bit 5 y; bits 6 and
// 7 stay clear. A flags byte of 20 (16 + 4) announces a one-byte step change followed by x.
constexpr uint8_t kRotation = 1, kStates = 2, kX = 16, kY = 32;
constexpr uint8_t kStepShift = 2, kStepMask = 3 << kStepShift;
// These values are written into the flags byte, so renumbering them changes the stored form.
enum StepForm : uint8_t { kSameStep = 0, kStepChange8 = 1, kStep16 = 2, kStep32 = 3 };
constexpr uint8_t kKnownFlags = kRotation | kStates | kStepMask | kX | kY;

// Appends low bytes first by shifting, so the output does not depend on the machine's byte order:
// u32(0x01020304) gives 04 03 02 01.
class Writer {
 public:
  void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  // The length must fit one byte. encodeGhost runs validName over the names first, which holds
  // them to 48 characters.
  void name(const std::string& s) {
    u8(static_cast<uint8_t>(s.size()));
    out += s;
  }
  std::string out;
};

// A cursor over bytes it does not own, which must outlive it. at_ never passes the end, so the
// subtractions below cannot wrap. A failed u16 or u32 may already have consumed part of its bytes,
// so a caller has to give up at the first false.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool u8(uint8_t& v) {
    if (at_ >= bytes_.size()) return false;
    v = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool u16(uint16_t& v) {
    uint8_t a = 0, b = 0;
    if (!u8(a) || !u8(b)) return false;
    v = static_cast<uint16_t>(a | (b << 8));
    return true;
  }
  bool u32(uint32_t& v) {
    uint16_t a = 0, b = 0;
    if (!u16(a) || !u16(b)) return false;
    v = a | (static_cast<uint32_t>(b) << 16);
    return true;
  }
  bool bytes(size_t n, std::string& s) {
    // Compares against what remains rather than adding n to at_, a sum that a large n could wrap.
    if (bytes_.size() - at_ < n) return false;
    s.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
  }
  size_t left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Names are ours (template and animator state names): short, printable, no spaces.
bool validName(std::string_view s) {
  if (s.empty() || s.size() > GhostTrack::kMaxNameLength) return false;
  // Where char is signed, bytes from 128 up are negative and fail the first test; where it is
  // unsigned they fail the second.
  return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The bound on a part of a unit quaternion that is not its largest: two parts above 1/sqrt(2)
// would already make the squares sum to more than 1. Scaling by it spends the 10 bits on the range
// that can occur.
constexpr float kRootHalf = 0.70710678f;

// The top two bits name the part left out (0 to 3 for x, y, z, w); the other three follow in that
// order at bits 20, 10 and 0. A turn of 30 degrees about y has y = 0.2588, which scales to 0.366,
// then 187, and is stored as 698; x and z are stored as 511, the code for zero.
uint32_t packRotation(glm::quat q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // A quaternion of almost no length has no direction to normalise, so it becomes the identity
  // instead of dividing by nearly zero.
  q = len > 1e-6f ? glm::quat(q.w / len, q.x / len, q.y / len, q.z / len) : glm::quat(1, 0, 0, 0);
  float c[4] = {q.x, q.y, q.z, q.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  const float sign = c[largest] < 0.0f ? -1.0f : 1.0f;  // q and -q turn alike
  uint32_t bits = static_cast<uint32_t>(largest) << 30;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const float v = std::clamp(sign * c[i] / kRootHalf, -1.0f, 1.0f);
    // The codes run from 0 to 1022 with 511 as an exact zero. 1023 is not produced, which lets
    // unpackRotation refuse it.
    bits |= static_cast<uint32_t>(std::lround(v * 511.0f) + 511) << shift;
    shift -= 10;
  }
  return bits;
}

// Rebuilds the part left out from the unit length. q is written at the very end, so a refused
// value leaves the caller's rotation as it was.
bool unpackRotation(uint32_t bits, glm::quat& q) {
  const int largest = static_cast<int>(bits >> 30);
  float c[4] = {0, 0, 0, 0};
  float sum = 0.0f;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const uint32_t code = (bits >> shift) & 1023u;
    if (code > 1022u) return false;
    c[i] = (static_cast<float>(code) - 511.0f) / 511.0f * kRootHalf;
    sum += c[i] * c[i];
    shift -= 10;
  }
  // Two parts at full code already sum to 1, so the slack is for float rounding; three at full
  // code sum to 1.5 and are refused.
  if (sum > 1.0f + 1e-3f) return false;  // no unit quaternion has these three parts
  // The positive root is the right one because packRotation flipped the signs to make its largest
  // part positive.
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  q = glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
  return true;
}

// Values outside 16 bits stick at the limit instead of failing the encode, unlike z, which is
// refused when out of range. encodeGhost has ruled out NaN and infinity before it calls this.
int16_t quantiseSmall(float v) {
  return static_cast<int16_t>(std::clamp(std::lround(v * kPositionScale), -32768l, 32767l));
}

// The lowest long long stands for "no value to log", so a real 0, such as a sample count of 0, is
// still printed. The empty optional it returns lets decodeGhost log and leave in one statement.
std::optional<GhostTrack> refuse(const char* why, long long value = std::numeric_limits<long long>::min()) {
  if (value == std::numeric_limits<long long>::min())
    tw::Log::warning("Ghost refused: ", why);
  else
    tw::Log::warning("Ghost refused: ", why, " ", value);
  return std::nullopt;
}

// Without a game manager this answers MAIN_MENU, so the run clocks stand still.
STATE currentState() {
  const GameManager* gm = GameManager::instance.get();
  return gm ? gm->mCurrentGameState : STATE::MAIN_MENU;
}

// Looked up again each frame rather than kept, since the spawn controller may have no character at
// that moment; both callers cope with null.
tw::GameObject* liveCharacter(LevelManager* level) {
  if (!level || !level->mCharacterSpawnController) return nullptr;
  CharacterBasicController* c = level->mCharacterSpawnController->mCharacterBasicController.get();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

// --- track -----------------------------------------------------------------------------------

GhostSample GhostTrack::at(double runTime) const {
  // No samples gives a default sample: the origin, no turn and no states.
  if (samples.empty()) return {};
  // Clamping comes before the cast because a negative double has no valid size_t. Run time 1.23
  // gives index 12.3, so i is 12, f is 0.3 and the result lies 30% of the way from sample 12 to
  // sample 13.
  const double index = std::clamp(runTime * kSampleRate, 0.0, static_cast<double>(samples.size() - 1));
  const size_t i = static_cast<size_t>(index);
  // The last sample has no successor to blend with, so it is returned as it is.
  if (i + 1 >= samples.size()) return samples.back();
  const float f = static_cast<float>(index - static_cast<double>(i));
  const GhostSample& a = samples[i];
  const GhostSample& b = samples[i + 1];
  GhostSample s = a;
  s.position = a.position + (b.position - a.position) * f;
  s.rotation = glm::slerp(a.rotation, b.rotation, f);
  return s;
}

// A linear search is enough for at most 64 names. A name that validName rejects also gives
// kNoState, so one odd state name costs that state and not the whole recording.
uint8_t GhostTrack::internState(const std::string& name) {
  for (size_t i = 0; i < stateNames.size(); ++i)
    if (stateNames[i] == name) return static_cast<uint8_t>(i);
  if (!validName(name) || stateNames.size() >= static_cast<size_t>(kMaxStates)) return GhostSample::kNoState;
  stateNames.push_back(name);
  return static_cast<uint8_t>(stateNames.size() - 1);
}

// The limits are checked before anything is written because the counts are then narrowed to 8 or
// 16 bits. An empty string means failure; a stored track has at least its header.
std::string encodeGhost(const GhostTrack& track) {
  const auto fail = [](const char* why) {
    tw::Log::warning("Ghost not stored: ", why);
    return std::string();
  };
  if (track.samples.empty()) return fail("no samples");
  if (track.samples.size() > static_cast<size_t>(GhostTrack::kMaxSamples)) return fail("longer than the cap");
  if (!validName(track.characterTemplate)) return fail("bad character name");
  if (track.animatorCount < 0 || track.animatorCount > GhostTrack::kMaxAnimators) return fail("too many animators");
  if (track.stateNames.size() > static_cast<size_t>(GhostTrack::kMaxStates)) return fail("too many states");
  for (const std::string& n : track.stateNames)
    if (!validName(n)) return fail("bad state name");

  Writer w;
  w.out.reserve(32 + track.samples.size() * 8);
  w.out.append(kMagic, sizeof kMagic);
  w.u8(kVersion);
  w.u8(GhostTrack::kSampleRate);
  w.name(track.characterTemplate);
  w.u8(static_cast<uint8_t>(track.animatorCount));
  w.u8(static_cast<uint8_t>(track.stateNames.size()));
  for (const std::string& n : track.stateNames) w.name(n);
  w.u16(static_cast<uint16_t>(track.samples.size()));

  // The first sample is written as a difference from these values, and decodeGhost starts from the
  // same ones. rotation is held in packed form, so turns too small to change the code cost
  // nothing.
  int64_t z = 0, lastStep = 0;
  int16_t x = 0, y = 0;
  uint32_t rotation = packRotation(glm::quat(1, 0, 0, 0));
  std::array<uint8_t, GhostTrack::kMaxAnimators> states{};
  states.fill(GhostSample::kNoState);
  for (size_t k = 0; k < track.samples.size(); ++k) {
    const GhostSample& s = track.samples[k];
    if (!finite(s.position) || !finite(s.rotation)) return fail("a sample is not a number");
    // Steps are differences between rounded positions, not rounded differences, so the rounding
    // error stays within half a quantum instead of adding up. z at 0, 1, 2 and 3.1 units rounds to
    // 0, 512, 1024 and 1587: the steps are 0, 512, 512 and 563, the changes 0, 512, 0 and 51.
    const double zq = std::round(static_cast<double>(s.position.z) * kPositionScale);
    if (std::fabs(zq) > static_cast<double>(kMaxRoadQuanta)) return fail("too far along the road");
    const int64_t step = static_cast<int64_t>(zq) - z;
    z = static_cast<int64_t>(zq);
    const int64_t change = step - lastStep;
    lastStep = step;
    // Picks the shortest form that fits. In the example above the four samples use the same step,
    // i16, the same step and i8. The widest possible step, from one road limit to the other, is
    // 2^25 and fits i32.
    const StepForm form = change == 0                     ? kSameStep
                          : change >= -127 && change <= 127 ? kStepChange8
                          : step >= -32767 && step <= 32767 ? kStep16
                                                            : kStep32;
    const int16_t qx = quantiseSmall(s.position.x), qy = quantiseSmall(s.position.y);
    const uint32_t r = packRotation(s.rotation);
    // Starting from the previous states keeps the slots beyond animatorCount equal on both sides,
    // so they cannot raise kStates.
    std::array<uint8_t, GhostTrack::kMaxAnimators> now = states;
    for (int a = 0; a < track.animatorCount; ++a) {
      const uint8_t st = s.states[static_cast<size_t>(a)];
      // An index without a name becomes kNoState, since decodeGhost refuses other values outside
      // the table.
      now[static_cast<size_t>(a)] = st < track.stateNames.size() ? st : GhostSample::kNoState;
    }
    uint8_t flags = static_cast<uint8_t>(form << kStepShift);
    if (r != rotation) flags |= kRotation;
    if (now != states) flags |= kStates;
    if (qx != x) flags |= kX;
    if (qy != y) flags |= kY;
    // The flags must go first, then step, x, y, rotation and states, the order in which
    // decodeGhost reads them. The assignments inside the calls make the value just written the one
    // the next sample is compared with.
    w.u8(flags);
    if (form == kStepChange8) w.u8(static_cast<uint8_t>(static_cast<int8_t>(change)));
    if (form == kStep16) w.u16(static_cast<uint16_t>(static_cast<int16_t>(step)));
    if (form == kStep32) w.u32(static_cast<uint32_t>(static_cast<int32_t>(step)));
    if (flags & kX) w.u16(static_cast<uint16_t>(x = qx));
    if (flags & kY) w.u16(static_cast<uint16_t>(y = qy));
    if (flags & kRotation) w.u32(rotation = r);
    if (flags & kStates) {
      states = now;
      for (int a = 0; a < track.animatorCount; ++a) w.u8(states[static_cast<size_t>(a)]);
    }
  }
  // out is a member of w, which a plain return would copy rather than move.
  return std::move(w.out);
}

// Counts are checked before they size a container and state numbers before they are kept. Any
// refusal drops the half-built track, so a caller gets a complete one or nothing.
std::optional<GhostTrack> decodeGhost(std::string_view bytes) {
  Reader r(bytes);
  std::string magic;
  if (!r.bytes(sizeof kMagic, magic)) return refuse("truncated header");
  if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) return refuse("wrong magic, not a ghost");
  uint8_t version = 0, rate = 0, length = 0, animators = 0, stateCount = 0;
  if (!r.u8(version)) return refuse("truncated header");
  if (version != kVersion) return refuse("unknown version", version);
  if (!r.u8(rate)) return refuse("truncated header");
  if (rate != GhostTrack::kSampleRate) return refuse("unknown sample rate", rate);

  GhostTrack track;
  // A length byte of up to 255 is read here; the limit of 48 is enforced by validName just after.
  if (!r.u8(length) || !r.bytes(length, track.characterTemplate)) return refuse("truncated header");
  if (!validName(track.characterTemplate)) return refuse("bad character name");
  if (!r.u8(animators)) return refuse("truncated header");
  if (animators > GhostTrack::kMaxAnimators) return refuse("too many animators", animators);
  track.animatorCount = animators;
  if (!r.u8(stateCount)) return refuse("truncated header");
  if (stateCount > GhostTrack::kMaxStates) return refuse("too many states", stateCount);
  track.stateNames.resize(stateCount);
  for (std::string& n : track.stateNames) {
    if (!r.u8(length) || !r.bytes(length, n)) return refuse("truncated state names");
    if (!validName(n)) return refuse("bad state name");
  }
  uint16_t count = 0;
  if (!r.u16(count)) return refuse("truncated header");
  // Refusing zero means a decoded track has a last sample, which GhostRunner reads for the crash
  // mark.
  if (count == 0 || count > GhostTrack::kMaxSamples) return refuse("absurd sample count", count);
  // Each sample takes at least its flags byte: a count the data cannot hold is refused before
  // anything is allocated for it.
  if (r.left() < count) return refuse("truncated samples");
  track.samples.resize(count);

  // These carry over from sample to sample and must start as they do in encodeGhost, as a sample
  // names just what changed.
  int64_t z = 0, step = 0;
  int16_t x = 0, y = 0;
  glm::quat rotation(1, 0, 0, 0);
  std::array<uint8_t, GhostTrack::kMaxAnimators> states{};
  states.fill(GhostSample::kNoState);
  for (GhostSample& s : track.samples) {
    uint8_t flags = 0;
    if (!r.u8(flags)) return refuse("truncated samples");
    if (flags & ~kKnownFlags) return refuse("unknown sample flags", flags);
    switch ((flags & kStepMask) >> kStepShift) {
      case kSameStep:
        break;
      case kStepChange8: {
        uint8_t v = 0;
        if (!r.u8(v)) return refuse("truncated samples");
        // This form adds to the running step, while the two wider ones replace it. With a step of
        // 512, a stored 51 makes it 563 and moves z from 1024 to 1587, which reads back as 3.0996
        // units.
        step += static_cast<int8_t>(v);
        break;
      }
      case kStep16: {
        uint16_t v = 0;
        if (!r.u16(v)) return refuse("truncated samples");
        step = static_cast<int16_t>(v);
        break;
      }
      default: {
        uint32_t v = 0;
        if (!r.u32(v)) return refuse("truncated samples");
        step = static_cast<int32_t>(v);
        break;
      }
    }
    // z is within the road limit before this and step within about 32 bits, so the 64-bit sum
    // cannot overflow before the check.
    z += step;
    if (z > kMaxRoadQuanta || z < -kMaxRoadQuanta) return refuse("runs off the end of the road");
    uint16_t v = 0;
    if (flags & kX) {
      if (!r.u16(v)) return refuse("truncated samples");
      x = static_cast<int16_t>(v);
    }
    if (flags & kY) {
      if (!r.u16(v)) return refuse("truncated samples");
      y = static_cast<int16_t>(v);
    }
    if (flags & kRotation) {
      uint32_t bits = 0;
      if (!r.u32(bits)) return refuse("truncated samples");
      if (!unpackRotation(bits, rotation)) return refuse("not a rotation");
    }
    // The stream has one byte for each recorded animator; the remaining slots keep kNoState.
    if (flags & kStates)
      for (int a = 0; a < animators; ++a) {
        uint8_t st = 0;
        if (!r.u8(st)) return refuse("truncated samples");
        if (st != GhostSample::kNoState && st >= stateCount) return refuse("state out of range", st);
        states[static_cast<size_t>(a)] = st;
      }
    // The carried values are copied in full into each sample, so GhostTrack::at can jump to any
    // time without replaying the ones before it.
    s.position = glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) / kPositionScale;
    s.rotation = rotation;
    s.states = states;
    if (!finite(s.position) || !finite(s.rotation)) return refuse("a sample is not a number");
  }
  // Leftover bytes mean the count and the data disagree, so the whole track is refused.
  if (r.left() != 0) return refuse("bytes after the last sample", static_cast<long long>(r.left()));
  return track;
}

// --- clock -----------------------------------------------------------------------------------

bool GhostRunClock::step(STATE state, float dt) {
  if (state != STATE::RUNNING) return false;
  // The first RUNNING frame already adds its dt, so the time is then dt and not 0. The sum is a
  // double because a long run adds up many thousands of small steps.
  seconds_ += static_cast<double>(dt);
  return true;
}

// --- recorder --------------------------------------------------------------------------------

void GhostRecorder::begin(tw::GameObject& character) {
  // Runs once, on the first RUNNING frame with a character. The order of the animators found here
  // gives the slot numbers in the samples, and GhostRunner::setTrack must gather them in the same
  // order from its copy.
  begun_ = true;
  track_ = GhostTrack{};
  // The copy a template makes carries the template's name.
  track_.characterTemplate = character.name();
  animators_.clear();
  for (tw::Animator* a : character.getComponentsInChildren<tw::Animator>(true))
    if (animators_.size() < static_cast<size_t>(GhostTrack::kMaxAnimators)) animators_.emplace_back(a);
  track_.animatorCount = static_cast<int>(animators_.size());
  // Room for 1200 samples, two minutes; a longer run lets the vector grow.
  track_.samples.reserve(static_cast<size_t>(GhostTrack::kSampleRate) * 120);
}

void GhostRecorder::push(const Placement& p) {
  // Sample 6000, at 600 s, still fits; the one after it sets capped_. That ends the loop in
  // lateUpdate and keeps it from calling again, so the message is logged once.
  if (track_.samples.size() >= static_cast<size_t>(GhostTrack::kMaxSamples)) {
    capped_ = true;
    tw::Log::info("Ghost recording stopped at its cap of ", GhostTrack::kMaxSeconds, " s");
    return;
  }
  GhostSample s;
  s.position = p.position;
  s.rotation = p.rotation;
  // An animator that has gone leaves its slot at kNoState.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (tw::Animator* a = animators_[i].get()) s.states[i] = track_.internState(a->currentStateName(0));
  track_.samples.push_back(s);
}

void GhostRecorder::lateUpdate() {
  const STATE state = currentState();
  // The clock steps before the character is looked up, so run time goes on while there is none.
  // Samples that fall due meanwhile are filled in once it is back.
  const bool running = clock_.step(state, tw::Time::deltaTime());
  tw::GameObject* character = liveCharacter(mLevelManager.get());
  if (!character) {
    wasRunning_ = running;
    return;
  }
  const Placement now{character->transform().position(), character->transform().rotation()};
  if (running) {
    if (!begun_) begin(*character);
    // Running again, as after a revive, means the earlier stop was not the end of the recording.
    crash_.reset();
    // A frame with a bad placement is skipped without touching previous_, so the next good frame
    // bridges the gap.
    if (finite(now.position) && finite(now.rotation)) {
      const double t = clock_.seconds();
      // Every sample time passed since the last frame, placed between that frame and this one.
      while (!capped_) {
        // The number of samples held is also the index of the next one, which fixes its time.
        // Frames at 0.29 s and 0.55 s make samples 3, 4 and 5 due, at 0.3, 0.4 and 0.5 s.
        const double at = static_cast<double>(track_.samples.size()) / GhostTrack::kSampleRate;
        // The tiny margin lets a sample through when the summed frame times fall short of its
        // moment by rounding alone.
        if (at > t + 1e-9) break;
        Placement p = now;
        // On the first frame there is nothing to blend from, so sample 0 takes the current
        // placement. The time test also prevents a division by zero when no time has passed.
        if (havePrevious_ && t > previousTime_) {
          // With frames at 0.29 s and 0.33 s, the sample at 0.3 s gets f = 0.25.
          const float f = static_cast<float>(std::clamp((at - previousTime_) / (t - previousTime_), 0.0, 1.0));
          p.position = previous_.position + (now.position - previous_.position) * f;
          p.rotation = glm::slerp(previous_.rotation, now.rotation, f);
        }
        // Placements are blended, but push reads the animators as they are now, so samples filled
        // in during one long frame share the same states.
        push(p);
      }
      previous_ = now;
      previousTime_ = t;
      havePrevious_ = true;
    }
  } else if (wasRunning_ && state == STATE::GAME_OVER && finite(now.position) && finite(now.rotation)) {
    // Taken on the first frame after running alone, because wasRunning_ turns false below; later
    // movement of the character does not alter it.
    crash_ = now;
  }
  wasRunning_ = running;
}

GhostTrack GhostRecorder::finished() const {
  // Works on a copy, so calling this twice does not add the crash twice and recording can go on
  // afterwards.
  GhostTrack t = track_;
  if (crash_ && !capped_ && !t.samples.empty() && t.samples.size() < static_cast<size_t>(GhostTrack::kMaxSamples)) {
    // The crash falls within a sample interval of the last sample: the ghost ends where it hit.
    GhostSample s = t.samples.back();
    // The crash takes the next sample slot and the last sample's states. With the last sample at
    // 12.3 s, a crash at 12.37 s is played back at 12.4 s.
    s.position = crash_->position;
    s.rotation = crash_->rotation;
    t.samples.push_back(s);
  }
  return t;
}

GhostRecorder& addGhostRecorder(LevelManager& level) {
  auto& recorder = level.gameObject().addComponent<GhostRecorder>();
  recorder.mLevelManager = &level;
  return recorder;
}

// --- runner ----------------------------------------------------------------------------------

namespace {

// Pale blue, see-through, with a soft glow of its own: reads as a ghost, not as a second child.
constexpr glm::vec3 kGhostTint{0.55f, 0.85f, 1.0f};
constexpr glm::vec3 kGhostGlow{0.22f, 0.45f, 0.70f};
constexpr float kLabelHeight = 2.25f;  // units over the ghost's feet: above any character's head

void stripToLook(tw::GameObject& go) {
  // Only what draws stays: no capsule, controller, sound, effect or shadow survives, so nothing
  // of the ghost can touch the run.
  for (const auto& c : go.components()) {
    tw::Component* comp = c.get();
    if (!dynamic_cast<tw::MeshRenderer*>(comp) && !dynamic_cast<tw::Animator*>(comp)) tw::GameObject::destroy(comp);
  }
  go.setTag("Untagged");
  for (tw::Transform* child : go.transform().children()) stripToLook(child->gameObject());
}

}  // namespace

// The old ghost goes before the new track is checked, so false leaves the runner with no ghost at
// all. The crash mark is kept and reused.
bool GhostRunner::setTrack(GhostTrack track) {
  track_ = std::move(track);
  if (tw::GameObject* old = ghost_.get()) tw::GameObject::destroy(old);
  ghost_.reset();
  materials_.clear();
  animators_.clear();
  tw::Templates& templates = tw::Engine::instance().templates();
  if (track_.samples.empty() || !templates.has(track_.characterTemplate)) {
    tw::Log::warning("Ghost: no character \"", track_.characterTemplate, "\" to show it with");
    return false;
  }
  // Built under a switched-off holder: the copy's components wake, but none is enabled before
  // the strip has marked it for removal, so no collider ever joins the physics world.
  tw::GameObject* holder = tw::GameObject::create("daily_ghost");
  holder->setActive(false);
  tw::GameObject* copy = templates.instantiate(track_.characterTemplate, &holder->transform());
  if (!copy) {
    tw::GameObject::destroy(holder);
    return false;
  }
  copy->setName("daily_ghost_model");
  stripToLook(*copy);
  // Maps a source material to its clone, so renderers that shared a material still share one and
  // materials_ lists it once.
  std::unordered_map<const tw::Material*, std::shared_ptr<tw::Material>> made;
  for (tw::MeshRenderer* r : copy->getComponentsInChildren<tw::MeshRenderer>(true)) {
    if (!r->material) r->material = std::make_shared<tw::Material>();
    std::shared_ptr<tw::Material>& own = made[r->material.get()];
    if (!own) {
      // The changes go to a clone, so whatever else uses the source material keeps its look.
      own = r->material->clone();
      own->transparent = true;
      own->unlit = false;
      // Kept beside the clone because applyPresence works out the alpha from it anew. White
      // becomes 0.55, 0.85, 1.0 with its alpha unchanged.
      const glm::vec4 base(glm::vec3(r->material->baseColor) * kGhostTint, r->material->baseColor.a);
      own->baseColor = base;
      own->emission = r->material->emission * 0.5f + kGhostGlow;
      materials_.emplace_back(own, base);
    }
    r->material = own;
  }
  for (tw::Animator* a : copy->getComponentsInChildren<tw::Animator>(true))
    if (animators_.size() < static_cast<size_t>(GhostTrack::kMaxAnimators)) animators_.emplace_back(a);
  playing_.fill(GhostSample::kNoState);
  // The holder, not the copy, is what gets moved and switched, so the label under it follows
  // along.
  ghost_ = holder;
  // Whose run this is, over its head, so it is never taken for a second player.
  tw::GameObject* label = tw::GameObject::create("daily_ghost_label", &holder->transform());
  label->transform().setLocalPosition({0.0f, kLabelHeight, 0.0f});
  auto& text = label->addComponent<tw::WorldText>();
  text.text = labelText;
  text.height = 0.42f;
  // Both label colours start with alpha 0; applyPresence raises them.
  text.color = glm::vec4(0.75f, 0.93f, 1.0f, 0.0f);
  text.outlineColor = glm::vec4(0.05f, 0.2f, 0.35f, 0.0f);
  label_ = &text;

  // Where the recording ends: a faint ring on the road.
  if (!mark_) {
    // Made once and without a parent, so it stays put while the ghost moves and onDestroy has to
    // remove it separately.
    tw::GameObject* mark = tw::GameObject::create("daily_ghost_mark");
    markMaterial_ = std::make_shared<tw::Material>();
    markMaterial_->baseColor = glm::vec4(kGhostTint, 0.0f);
    markMaterial_->emission = kGhostGlow * 2.0f;
    markMaterial_->unlit = true;
    markMaterial_->transparent = true;
    tw::MeshBuilder ring;
    for (int i = 0; i < 16; ++i) {
      // Sixteen steps of 22.5 degrees close the circle. Turning a box by the same angle points its
      // z side outward and lays its longer x side along the ring.
      const float a = glm::radians(22.5f * static_cast<float>(i));
      ring.addBox({0.55f * std::sin(a), 0.0f, 0.55f * std::cos(a)}, {0.2f, 0.02f, 0.08f}, glm::vec4(1.0f),
                  glm::angleAxis(a, glm::vec3(0, 1, 0)));
    }
    ring.addCylinder({0, 0, 0}, 0.18f, 0.02f, glm::vec4(1.0f), 12);
    mark->addComponent<tw::MeshRenderer>(ring.build(), markMaterial_);
    mark->setActive(false);
    mark_ = mark;
  }
  presence_ = 0.0f;
  applyPresence(1.0f);
  tw::Log::info("Ghost: racing a recorded attempt of ", static_cast<int>(track_.duration()), " s as ",
                track_.characterTemplate);
  return true;
}

bool GhostRunner::visible() const {
  const tw::GameObject* g = ghost_.get();
  return g && g->activeSelf();
}

// The body takes both factors, the label just presence_. At full presence a body alpha of 1
// becomes 0.42, or 0.126 inside the child.
void GhostRunner::applyPresence(float bodyFade) {
  const float alpha = kAlpha * presence_ * bodyFade;
  // Starts from the stored base colour, not the current one; otherwise the fade would multiply
  // itself frame after frame.
  for (auto& [m, base] : materials_) m->baseColor = glm::vec4(glm::vec3(base), base.a * alpha);
  if (tw::WorldText* text = label_.get()) {
    text->color.a = 0.95f * presence_;
    text->outlineColor.a = 0.6f * presence_;
  }
  if (tw::GameObject* g = ghost_.get()) {
    const bool show = presence_ > 0.002f;
    // Has to be tested before setActive, while the old switch position can still be read.
    if (show && !g->activeSelf()) playing_.fill(GhostSample::kNoState);  // switched on: states again
    g->setActive(show);
  }
}

void GhostRunner::lateUpdate() {
  // Steps before the check for a ghost, by the same rule as the recorder's clock, so sample k
  // comes due at the same run time in both runs.
  const bool running = clock_.step(currentState(), tw::Time::deltaTime());
  // Stays set once running has begun, so the ghost is hidden during the start sequence but not in
  // a later pause.
  started_ |= running;
  tw::GameObject* g = ghost_.get();
  if (!g) return;
  if (!replay_)
    if (LevelManager* level = mLevelManager.get()) replay_ = level->gameObject().getComponent<CrashReplay>();

  const double t = clock_.seconds();
  const double end = static_cast<double>(track_.duration());
  // Fades in as the run starts and out where the recording ends; all a function of run time,
  // so it is the same at any frame rate.
  float in = started_ ? static_cast<float>(std::clamp(t / kFadeInSeconds, 0.0, 1.0)) : 0.0f;
  // With the recording ending at 12.4 s, a run time of 12.85 s gives 1 - 0.45 / 0.9 = 0.5.
  float out = t > end ? static_cast<float>(std::clamp(1.0 - (t - end) / kFadeOutSeconds, 0.0, 1.0)) : 1.0f;
  const bool replaying = replay_ && replay_->isPlaying();
  presence_ = replaying ? 0.0f : in * out;

  const GhostSample s = track_.at(std::min(t, end));
  g->transform().setPositionAndRotation(s.position, s.rotation);
  // Running through the child, it thins out so the child stays plain to see; its label stays.
  float bodyFade = 1.0f;
  if (tw::GameObject* child = liveCharacter(mLevelManager.get())) {
    const float d = glm::distance(child->transform().position(), s.position);
    // Up to 0.4 units away the factor is 0.3, from 1.6 units on it is 1; at 1 unit it is 0.65.
    bodyFade = kOverlapAlpha + (1.0f - kOverlapAlpha) * std::clamp((d - 0.4f) / 1.2f, 0.0f, 1.0f);
  }
  // Must come before the animator loop: it may switch the ghost on and clear playing_, and the
  // loop then starts the states in the same frame.
  applyPresence(bodyFade);
  if (g->activeSelf())
    for (size_t i = 0; i < animators_.size(); ++i) {
      const uint8_t st = s.states[i];
      tw::Animator* a = animators_[i].get();
      // An unchanged state is skipped so its animation is not restarted each frame. kNoState lies
      // beyond the name table and is caught by the last test.
      if (!a || st == playing_[i] || st >= track_.stateNames.size()) continue;
      if (a->hasState(track_.stateNames[st])) a->play(track_.stateNames[st], 0);
      // Noted even when the animator lacks the state, so it is looked up once per change and not
      // once per frame.
      playing_[i] = st;
    }

  if (tw::GameObject* mark = mark_.get()) {
    const double since = t - end;
    const bool show = started_ && !replaying && since > 0.0 && since < kMarkSeconds;
    mark->setActive(show);
    if (show) {
      const GhostSample& last = track_.samples.back();
      // Lifted slightly so the flat ring does not lie in the road's own surface.
      mark->transform().setPosition(last.position + glm::vec3(0.0f, 0.04f, 0.0f));
      const float f = static_cast<float>(since / kMarkSeconds);
      mark->transform().setLocalScale(glm::vec3(1.0f + 0.6f * f, 1.0f, 1.0f + 0.6f * f));
      // Rises over the first quarter second, then fades to nothing at 3 s. After 1.5 s f is 0.5,
      // giving alpha 0.3 and a width of 1.3.
      markMaterial_->baseColor.a = 0.6f * (1.0f - f) * std::min(1.0f, static_cast<float>(since) * 4.0f);
    }
  }
}

// Neither object is a child of the level's object, so both would outlive the runner if left alone.
void GhostRunner::onDestroy() {
  if (tw::GameObject* g = ghost_.get()) tw::GameObject::destroy(g);
  if (tw::GameObject* m = mark_.get()) tw::GameObject::destroy(m);
}

GhostRunner* addGhostRunner(LevelManager& level, std::string_view bytes, std::string label) {
  std::optional<GhostTrack> track = decodeGhost(bytes);
  if (!track) return nullptr;
  auto& runner = level.gameObject().addComponent<GhostRunner>();
  runner.mLevelManager = &level;
  // Must be set before setTrack, which copies the text into the label.
  runner.labelText = std::move(label);
  if (!runner.setTrack(std::move(*track))) {
    // Removes just the component, so a track without a known character leaves no idle runner on
    // the level's object.
    tw::GameObject::destroy(&runner);
    return nullptr;
  }
  return &runner;
}

// --- daily run -------------------------------------------------------------------------------

void DailyGhost::awake() {
  // DailyRun, added to the camera just before this, has decided in its own awake whether this
  // is a daily run. The hook is set here, as the scene is built, so a tool or test that sets
  // its own afterwards has the last word.
  LevelManager* level = mLevelManager.get();
  DailyRun* daily = mDailyRun.get();
  // Outside a daily run there is neither recorder nor runner, and recordedGhost is left as it was.
  if (!level || !daily || !daily->isDaily()) return;
  recorder_ = &addGhostRecorder(*level);
  // The callback holds its own reference instead of this component, so it still works once this
  // one is gone and gives an empty string when the recorder is.
  tw::Ref<GhostRecorder> recorder = recorder_;
  daily->recordedGhost = [recorder]() { return recorder ? encodeGhost(recorder->finished()) : std::string(); };
  // If the stored bytes are refused, runner_ stays null and the attempt is still recorded.
  if (const std::optional<std::string>& ghost = daily->bestGhostAtStart())
    runner_ = addGhostRunner(*level, *ghost, "Best " + std::to_string(daily->bestScoreAtStart()));
}

}  // namespace tarnwick
