#include "src/scenes/TrackModels.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "src/game/GameLayers.h"
#include "src/scenes/TrackShapes.h"

namespace tarnwick::track_models {

namespace {

using glm::vec3;
using glm::vec4;
using Q = glm::quat;
namespace shapes = track_shapes;

const vec4 kWhite{0.95f, 0.95f, 0.93f, 1.0f};
const vec4 kRed{0.86f, 0.18f, 0.16f, 1.0f};
const vec4 kOrange{0.98f, 0.55f, 0.12f, 1.0f};
const vec4 kYellow{0.99f, 0.82f, 0.18f, 1.0f};
const vec4 kDark{0.16f, 0.17f, 0.2f, 1.0f};
const vec4 kGlass{0.42f, 0.62f, 0.78f, 1.0f};
const vec4 kSteel{0.62f, 0.65f, 0.7f, 1.0f};
const vec4 kTyre{0.1f, 0.1f, 0.11f, 1.0f};

Q aboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), vec3(1, 0, 0)); }
Q aboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), vec3(0, 0, 1)); }

// Models are written in road coordinates (x across, y up, z along); this stores them with
// their length on Y.
std::shared_ptr<tw::Mesh> lengthOnY(const tw::MeshBuilder& b) {
  tw::MeshBuilder out;
  out.addMesh(*b.build(), glm::mat4_cast(glm::inverse(alongRoad())));
  return out.build();
}

// How far a painted or fitted part (lamp, stripe, window, bumper, hub) stands proud of the
// surface under it: surfaces closer than this take turns in front, flickering, far down the road.
constexpr float kDecal = 0.04f;

void wheel(tw::MeshBuilder& b, vec3 at, float radius, float width) {
  b.addCylinder(at, radius, width, kTyre, 14, aboutZ(90));
  b.addCylinder(at, radius * 0.55f, width + 2.0f * kDecal, kSteel, 10, aboutZ(90));
}

// Diagonal warning stripes on a board facing the road.
void stripedBoard(tw::MeshBuilder& b, vec3 centre, vec3 size, vec4 a, vec4 c) {
  int n = 6;
  float w = size.x / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    float x = centre.x - size.x * 0.5f + w * (static_cast<float>(i) + 0.5f);
    b.addBox({x, centre.y, centre.z}, {w, size.y, size.z}, i % 2 ? a : c);
  }
}

void house(tw::MeshBuilder& out, vec3 at, vec3 size, vec4 wall, vec4 roof, int side) {
  tw::MeshBuilder b;  // the gable sits inside the roof, the windows' backs inside the wall
  b.addBox(at + vec3(0, size.y * 0.5f, 0), size, wall);
  // A pitched roof: two slabs leaning together.
  float half = size.x * 0.5f + 0.3f;
  float rise = size.y * 0.35f;
  float slope = std::atan2(rise, half);
  float slab = std::sqrt(half * half + rise * rise);
  for (int s : {-1, 1}) {
    vec3 c = at + vec3(static_cast<float>(s) * half * 0.5f, size.y + rise * 0.5f, 0);
    b.addBox(c, {slab, 0.18f, size.z + 0.5f}, roof, aboutZ(static_cast<float>(-s) * glm::degrees(slope)));
  }
  b.addBox(at + vec3(0, size.y + rise * 0.5f - 0.05f, 0), {size.x * 0.98f, rise * 0.9f, size.z - 0.05f}, wall,
           aboutZ(0));
  // Windows and a door on the side that faces the road.
  float face = at.x - static_cast<float>(side) * (size.x * 0.5f + 0.02f);
  for (float dz : {-size.z * 0.28f, size.z * 0.28f})
    for (float y : {size.y * 0.3f, size.y * 0.72f})
      b.addBox({face, at.y + y, at.z + dz}, {0.06f, 0.75f, 0.9f}, vec4(0.98f, 0.9f, 0.6f, 1.0f));
  b.addBox({face, at.y + 0.7f, at.z}, {0.06f, 1.4f, 0.8f}, vec4(0.45f, 0.28f, 0.18f, 1.0f));
  b.addBox({at.x + static_cast<float>(side) * size.x * 0.25f, at.y + size.y + rise * 0.9f, at.z + size.z * 0.3f},
           {0.5f, 1.0f, 0.5f}, vec4(0.55f, 0.3f, 0.25f, 1.0f));  // chimney
  out.addMesh(*b.dropEnclosed().build(), glm::mat4(1.0f));
}

void tree(tw::MeshBuilder& out, vec3 at, float scale) {
  tw::MeshBuilder b;  // the crown's balls overlap, and hide the top of the trunk
  b.addCylinder(at + vec3(0, 0.9f * scale, 0), 0.16f * scale, 1.8f * scale, vec4(0.45f, 0.3f, 0.18f, 1.0f), 8);
  vec4 leaf(0.28f, 0.6f, 0.26f, 1.0f);
  b.addSphere(at + vec3(0, 2.3f * scale, 0), 1.0f * scale, leaf, 6, 8);
  b.addSphere(at + vec3(0.45f * scale, 2.0f * scale, 0.2f * scale), 0.7f * scale, leaf * vec4(0.9f, 1.05f, 0.9f, 1), 6, 8);
  b.addSphere(at + vec3(-0.35f * scale, 2.8f * scale, -0.2f * scale), 0.6f * scale, leaf * vec4(1.1f, 1.1f, 1, 1), 6, 8);
  out.addMesh(*b.dropEnclosed().build(), glm::mat4(1.0f));
}

void lampPost(tw::MeshBuilder& b, vec3 at, int side) {
  b.addCylinder(at + vec3(0, 2.2f, 0), 0.07f, 4.4f, kDark, 8);
  b.addBox(at + vec3(static_cast<float>(-side) * 0.5f, 4.35f, 0), {1.0f, 0.08f, 0.12f}, kDark);
  b.addBox(at + vec3(static_cast<float>(-side) * 0.95f, 4.25f, 0), {0.4f, 0.12f, 0.25f}, vec4(1.0f, 0.95f, 0.75f, 1.0f));
}

void fence(tw::MeshBuilder& b, float x, float z0, float z1) {
  vec4 wood(0.88f, 0.86f, 0.8f, 1.0f);
  for (float z = z0; z <= z1; z += 1.0f) b.addBox({x, 0.45f, z}, {0.1f, 0.9f, 0.12f}, wood);
  for (float y : {0.35f, 0.75f}) b.addBox({x, y, (z0 + z1) * 0.5f}, {0.06f, 0.1f, z1 - z0}, wood);
}

}  // namespace

glm::quat alongRoad() { return aboutX(90.0f); }

std::shared_ptr<tw::Mesh> barrierLow() {
  tw::MeshBuilder b;
  const float l = shapes::kBarrierLowLength, h = shapes::kBarrierLowHeight, w = shapes::kLaneBodyWidth;
  // Legs over the lower board's ends, so its end faces lie inside them.
  for (float x : {-w * 0.45f, w * 0.45f}) {
    b.addBox({x, 0.08f, l * 0.5f}, {0.3f, 0.16f, l}, kDark);              // feet
    b.addBox({x, h * 0.5f, l * 0.5f}, {0.14f, h, 0.14f}, kSteel);          // legs
  }
  stripedBoard(b, {0, h - 0.2f, l * 0.5f}, {w, 0.34f, 0.1f}, kRed, kWhite);
  stripedBoard(b, {0, h * 0.45f, l * 0.5f}, {w * 0.9f, 0.22f, 0.1f}, kWhite, kRed);
  b.addCylinder({-w * 0.45f, h + 0.08f, l * 0.5f}, 0.09f, 0.12f, kOrange, 10);  // warning lamps
  b.addCylinder({w * 0.45f, h + 0.08f, l * 0.5f}, 0.09f, 0.12f, kOrange, 10);
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> barrierHigh() {
  tw::MeshBuilder b;
  const float l = shapes::kBarrierHighLength, bottom = shapes::kBarrierHighBottom, top = shapes::kBarrierHighTop;
  const float w = shapes::kLaneBodyWidth;
  // Posts a little larger than the sign's ends and edges, which lie inside them.
  for (float x : {-w * 0.5f + 0.08f, w * 0.5f - 0.08f}) {
    b.addBox({x, (top + kDecal) * 0.5f, l * 0.5f}, {0.16f + 2.0f * kDecal, top + kDecal, 0.16f + 2.0f * kDecal}, kSteel);
    b.addBox({x, 0.06f, l * 0.5f}, {0.4f, 0.12f, l}, kDark);
  }
  stripedBoard(b, {0, (bottom + top) * 0.5f, l * 0.5f}, {w, top - bottom, 0.16f}, kYellow, kDark);
  b.addBox({0, (bottom + top) * 0.5f, l * 0.5f + 0.09f}, {w * 0.6f, (top - bottom) * 0.45f, 0.04f}, kWhite);
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> van() {
  tw::MeshBuilder b;
  const float l = shapes::kVanLength, h = shapes::kVanHeight, w = 2.3f;
  const vec4 body(0.95f, 0.95f, 0.97f, 1.0f), stripe(0.18f, 0.45f, 0.85f, 1.0f);
  b.addRoundedBox({0, 0.35f + (h - 0.35f) * 0.5f, l * 0.55f}, {w, h - 0.35f, l * 0.9f}, 0.12f, body);  // box body
  // The bonnet's nose sits kDecal back from the van's front, so lamps and bumper stand proud of it.
  b.addRoundedBox({0, 0.35f + 0.7f, l * 0.1f + kDecal * 0.5f}, {w * 0.98f, 1.4f, l * 0.2f - kDecal}, 0.1f, body);  // bonnet
  b.addBox({0, 1.75f, l * 0.1f - 0.02f}, {w * 0.9f, 0.75f, 0.06f}, kGlass);  // windscreen, before the box body
  b.addBox({0, 1.35f, l * 0.55f}, {w + 2.0f * kDecal, 0.3f, l * 0.8f}, stripe);
  for (float x : {-0.8f, 0.8f}) b.addBox({x, 0.85f, 0.03f}, {0.35f, 0.2f, 0.06f}, vec4(1.0f, 0.97f, 0.8f, 1.0f));
  b.addBox({0, 0.5f, 0.04f}, {w * 0.8f, 0.18f, 0.08f}, kDark);  // bumper
  for (float z : {l * 0.2f, l * 0.8f})
    for (float x : {-w * 0.5f + 0.05f, w * 0.5f - 0.05f}) wheel(b, {x, 0.38f, z}, 0.38f, 0.28f);
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> car() {
  tw::MeshBuilder b;
  const float l = shapes::kCarLength, h = shapes::kCarHeight, w = 2.0f;
  const vec4 body(0.2f, 0.42f, 0.9f, 1.0f);  // blue, so it never reads as the yellow school bus
  b.addRoundedBox({0, 0.62f, l * 0.5f + kDecal * 0.5f}, {w, 0.7f, l - kDecal}, 0.15f, body);  // nose behind the lamps
  b.addRoundedBox({0, 1.15f, l * 0.55f}, {w * 0.88f, 0.6f, l * 0.5f}, 0.12f, body);
  b.addBox({0, 1.15f, l * 0.3f - 0.01f}, {w * 0.8f, 0.45f, 0.05f}, kGlass);
  for (float x : {-0.9f, 0.9f}) b.addBox({x, 0.55f, 0.03f}, {0.05f, 0.5f, 0.05f}, kDark);
  for (float x : {-0.62f, 0.62f}) b.addBox({x, 0.68f, 0.02f}, {0.38f, 0.18f, 0.04f}, vec4(1.0f, 1.0f, 0.85f, 1.0f));
  b.addBox({0, 0.35f, 0.04f}, {w * 0.9f, 0.16f, 0.08f}, kDark);
  for (float z : {l * 0.2f, l * 0.8f})
    for (float x : {-w * 0.5f + 0.05f, w * 0.5f - 0.05f}) wheel(b, {x, 0.32f, z}, 0.32f, 0.24f);
  b.addBox({0, h - 0.02f, l * 0.55f}, {0.9f, 0.05f, 0.3f}, kDark);  // the light bar's base
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> carLights() {
  tw::MeshBuilder b;
  const float l = shapes::kCarLength, h = shapes::kCarHeight;
  b.addRoundedBox({-0.25f, h + 0.08f, l * 0.55f}, {0.4f, 0.14f, 0.26f}, 0.05f, vec4(1.0f, 0.35f, 0.2f, 1.0f));
  b.addRoundedBox({0.25f, h + 0.08f, l * 0.55f}, {0.4f, 0.14f, 0.26f}, 0.05f, vec4(1.0f, 0.6f, 0.1f, 1.0f));
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> wagon() {
  tw::MeshBuilder b;
  const float l = shapes::kWagonLength, h = shapes::kWagonHeight, w = 2.5f;
  const vec4 body(0.2f, 0.62f, 0.55f, 1.0f), trim(0.96f, 0.94f, 0.86f, 1.0f);
  b.addRoundedBox({0, 0.5f + (h - 0.5f) * 0.5f, l * 0.5f + kDecal * 0.5f}, {w, h - 0.5f, l - kDecal}, 0.2f, body);
  b.addBox({0, h - 0.06f + kDecal, l * 0.5f}, {w * 0.8f, 0.12f, l * 0.98f}, vec4(0.55f, 0.58f, 0.62f, 1.0f));  // roof walkway
  b.addBox({0, 1.0f, l * 0.5f}, {w + 2.0f * kDecal, 0.22f, l * 0.99f}, trim);
  for (int i = 0; i < 5; ++i)
    b.addBox({0, 2.05f, 1.4f + static_cast<float>(i) * 2.3f}, {w + 2.0f * kDecal, 0.9f, 1.6f}, kGlass);
  b.addBox({0, 2.0f, 0.03f}, {w * 0.75f, 1.0f, 0.06f}, kGlass);  // driver's window
  b.addBox({0, 0.9f, 0.03f}, {w * 0.6f, 0.25f, 0.06f}, kYellow);
  for (float z : {1.8f, l - 1.8f}) {
    b.addBox({0, 0.3f, z}, {w * 0.8f, 0.35f, 2.2f}, kDark);  // bogies
    for (float dz : {-0.6f, 0.6f})
      for (float x : {-0.9f - kDecal, 0.9f + kDecal}) wheel(b, {x, 0.3f, z + dz}, 0.3f, 0.2f);  // proud of the bogie
  }
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> truckRamp() {
  tw::MeshBuilder b;
  const float l = shapes::kRampLength, h = shapes::kRampHeight, w = 2.5f;
  const vec4 deck(0.82f, 0.35f, 0.2f, 1.0f);
  // The ramp surface (MeshBuilder's wedge rises towards +z) and its side rails.
  b.addWedge({0, h * 0.5f, l * 0.5f}, {w, h, l}, deck);
  float slope = glm::degrees(std::atan2(h, l));
  float rail = std::sqrt(h * h + l * l);
  for (float x : {-w * 0.5f, w * 0.5f})
    b.addBox({x, h * 0.5f + 0.15f, l * 0.5f}, {0.12f, 0.12f, rail}, kYellow, aboutX(-slope));
  // Chevrons painted on the slope.
  for (int i = 1; i < 5; ++i) {
    float z = l * static_cast<float>(i) / 5.0f;
    b.addBox({0, h * z / l + 0.03f, z}, {w * 0.5f, 0.03f, 0.3f}, kWhite, aboutX(-slope));
  }
  for (float z : {l * 0.35f, l * 0.85f})
    for (float x : {-w * 0.5f + 0.05f, w * 0.5f - 0.05f}) wheel(b, {x, 0.42f, z}, 0.42f, 0.3f);
  return lengthOnY(b);
}

namespace {
constexpr float kRoadWidth = kLaneWidth * 3.0f + 1.0f;

// Drawn after what stands on it, losing depth ties (see Material::drawOrder): so what lies on top
// comes first, the lane marks before the asphalt, the grass before the pavement it meets.
void addRoadGround(tw::MeshBuilder& b) {
  const float half = kSegmentLength * 0.5f;
  const float road = kRoadWidth;
  const vec4 asphalt(0.32f, 0.33f, 0.37f, 1.0f), kerb(0.72f, 0.7f, 0.66f, 1.0f), pave(0.8f, 0.78f, 0.74f, 1.0f);
  const vec4 grass(0.46f, 0.72f, 0.36f, 1.0f);
  for (int side : {1, -1}) {
    const float s = static_cast<float>(side);
    b.addBox({s * (road * 0.5f + 10.0f), -0.05f, 0}, {14.5f, 0.1f, kSegmentLength}, grass);
    b.addBox({s * (road * 0.5f + 1.55f), 0.07f, 0}, {2.5f, 0.14f, kSegmentLength}, pave);
    b.addBox({s * (road * 0.5f + 0.15f), 0.08f, 0}, {0.3f, 0.16f, kSegmentLength}, kerb);
  }
  for (float z = -half + 1.5f; z < half; z += 6.0f)
    for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) b.addBox({x, 0.005f, z}, {0.12f, 0.01f, 2.6f}, kWhite);
  b.addBox({0, -0.05f, 0}, {road, 0.1f, kSegmentLength}, asphalt);
}

// Nearest the road first (lamps, fence, trees, then houses): seen from the road the nearer
// pieces cover the farther ones, and what is already covered is not shaded again.
void addRoadScenery(tw::MeshBuilder& b, int variant) {
  const float half = kSegmentLength * 0.5f;
  const float road = kRoadWidth;
  const vec4 walls[] = {{0.93f, 0.84f, 0.7f, 1}, {0.78f, 0.86f, 0.93f, 1}, {0.95f, 0.75f, 0.72f, 1}, {0.86f, 0.9f, 0.76f, 1}};
  const vec4 roofs[] = {{0.65f, 0.28f, 0.22f, 1}, {0.3f, 0.35f, 0.45f, 1}, {0.5f, 0.33f, 0.25f, 1}};
  for (int side : {-1, 1}) {
    const float s = static_cast<float>(side);
    lampPost(b, {s * (road * 0.5f + 0.9f), 0.14f, -half + 7.5f}, side);
    lampPost(b, {s * (road * 0.5f + 0.9f), 0.14f, 7.5f}, side);
    fence(b, s * (road * 0.5f + 3.2f), -half + 0.5f, half - 0.5f);
    for (int k = 0; k < 3; ++k) {
      float z = -half + 3.0f + static_cast<float>(k) * 10.0f + static_cast<float>((variant + k) % 2) * 2.0f;
      tree(b, {s * (road * 0.5f + 4.6f), 0.0f, z}, 0.85f + 0.15f * static_cast<float>((variant + k + side + 2) % 3));
    }
    // Two houses a side, shifted per variant so the street does not repeat every segment.
    int v = variant + (side > 0 ? 1 : 0);
    for (int k = 0; k < 2; ++k) {
      int pick = (v + k) % 4;
      float z = -half + 7.5f + static_cast<float>(k) * 15.0f + static_cast<float>((v * 3 + k) % 3 - 1) * 1.5f;
      vec3 size(5.0f + static_cast<float>(pick % 2), 3.2f + static_cast<float>(pick % 3) * 1.1f, 7.0f);
      house(b, {s * (road * 0.5f + 8.5f), 0.0f, z}, size, walls[pick], roofs[(v + k) % 3], side);
    }
  }
}
}  // namespace

std::shared_ptr<tw::Mesh> roadGround() {
  tw::MeshBuilder b;
  addRoadGround(b);
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> roadScenery(int variant) {
  tw::MeshBuilder b;
  addRoadScenery(b, variant);
  return lengthOnY(b);
}

std::shared_ptr<tw::Mesh> candy() {
  tw::MeshBuilder b;
  const vec4 pink(1.0f, 0.35f, 0.62f, 1.0f), cream(1.0f, 0.95f, 0.85f, 1.0f);
  b.addSphere({0, 0, 0}, 0.26f, pink, 8, 12);
  b.addCylinder({0, 0, 0}, 0.265f, 0.12f, cream, 12, aboutZ(90));  // a stripe round the middle
  for (float s : {-1.0f, 1.0f})                                     // twisted wrapper ends
    b.addCone({s * 0.36f, 0, 0}, 0.17f, 0.24f, pink * vec4(0.9f, 1.1f, 1.1f, 1.0f), 8, aboutZ(s * 90.0f));
  return b.build();
}

std::shared_ptr<tw::Mesh> magnet() {
  tw::MeshBuilder b;
  const float r = 0.32f;
  for (int i = 0; i <= 8; ++i) {  // the bend of the horseshoe
    float a = glm::radians(180.0f + 22.5f * static_cast<float>(i));
    b.addBox({std::cos(a) * r, std::sin(a) * r, 0}, {0.14f, 0.16f, 0.16f}, kRed,
             aboutZ(glm::degrees(a) + 90.0f));
  }
  for (float x : {-r, r}) {
    b.addBox({x, 0.14f, 0}, {0.16f, 0.28f, 0.16f}, kRed);
    b.addBox({x, 0.34f, 0}, {0.17f, 0.14f, 0.17f}, kSteel);
  }
  return b.build();
}

std::shared_ptr<tw::Mesh> hammer() {
  tw::MeshBuilder b;
  b.addCylinder({0, -0.1f, 0}, 0.05f, 0.7f, vec4(0.6f, 0.4f, 0.22f, 1.0f), 8);
  b.addRoundedBox({0, 0.3f, 0}, {0.55f, 0.24f, 0.24f}, 0.05f, kSteel);
  b.addBox({0.3f, 0.3f, 0}, {0.06f, 0.26f, 0.26f}, kDark);
  return b.build();
}

std::shared_ptr<tw::Mesh> boost() {
  tw::MeshBuilder b;
  const vec4 bolt(0.35f, 0.85f, 1.0f, 1.0f);
  // A lightning bolt in three slanted blocks.
  b.addBox({0.05f, 0.22f, 0}, {0.16f, 0.34f, 0.12f}, bolt, aboutZ(-25));
  b.addBox({0.0f, 0.0f, 0}, {0.34f, 0.1f, 0.12f}, bolt, aboutZ(-10));
  b.addBox({-0.05f, -0.22f, 0}, {0.16f, 0.34f, 0.12f}, bolt, aboutZ(-25));
  b.addSphere({0, 0, -0.02f}, 0.42f, vec4(0.2f, 0.5f, 0.9f, 0.35f), 6, 10);
  return b.build();
}

}  // namespace tarnwick::track_models
