// A demonstration panel (text, buttons, sliders, a toggle, an input field, icons) drawn through
// the real window loop under SDL's offscreen driver, written as a PNG to look at. Skips when no
// GL ES context can be made on this machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"

using namespace tw;

namespace {

// kSky, kGreen and kInk are also the reference colours for the pixel checks at the end of the
// test, so editing one changes both what is drawn and what is looked for.
const glm::vec4 kSky{0.55f, 0.78f, 0.98f, 1};
const glm::vec4 kInk{0.17f, 0.2f, 0.3f, 1};
const glm::vec4 kMuted{0.45f, 0.5f, 0.6f, 1};
const glm::vec4 kGreen{0.3f, 0.78f, 0.5f, 1};
const glm::vec4 kBlue{0.36f, 0.55f, 0.98f, 1};
const glm::vec4 kCoral{0.98f, 0.45f, 0.42f, 1};
const glm::vec4 kSun{1.0f, 0.78f, 0.28f, 1};

using ui::node;

// The demonstration lays its labels out from the left unless told otherwise.
Text& label(GameObject* parent, const char* text, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float fontSize,
            glm::vec4 color, TextAlignment align = TextAlignment::Left, bool bold = false) {
  // The ui:: qualifier matters: an unqualified call would pick this wrapper again and recurse
  // without end.
  return ui::label(parent, text, anchor, pos, size, fontSize, color, align, bold);
}

// Builds a button with an optional icon and an optional label (null text gives none), and returns
// it so the caller can set its pivot or disable it.
GameObject* pill(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                 const char* text, Icon icon) {
  GameObject* b = node(name, parent, anchor, pos, size);
  Image& img = b->addComponent<Image>();
  img.color = color;
  // Half the height rounds the ends fully: a 150 high pill gets radius 75.
  img.cornerRadius = size.y / 2;
  img.shadowSize = 18;
  img.shadowOffset = {0, 8};
  img.shadowColor = {0.1f, 0.15f, 0.3f, 0.35f};
  b->addComponent<Button>();
  if (icon != Icon::None) {
    // The icon is a square of half the pill's height whose left edge, through the pivot below,
    // sits the same distance in. On a 150 high pill it covers x from 75 to 150.
    Image& ic = node("icon", b, {0, 0.5f}, {size.y * 0.5f, 0}, {size.y * 0.5f, size.y * 0.5f})->addComponent<Image>();
    ic.getComponent<RectTransform>()->pivot = {0, 0.5f};
    ic.icon = icon;
  }
  if (text) {
    // The label box is as large as the pill. With an icon it moves right by a quarter of the
    // height, 37.5 on a 150 high pill.
    Text& t = label(b, text, {0.5f, 0.5f}, {icon != Icon::None ? size.y * 0.25f : 0, 0}, size, 50, glm::vec4(1),
                    TextAlignment::Center, true);
    t.shadow = true;
    t.shadowColor = {0, 0, 0, 0.18f};
  }
  return b;
}

GameObject* roundButton(GameObject* parent, glm::vec2 pos, glm::vec4 color, Icon icon) {
  GameObject* b = node("round", parent, {0.5f, 1}, pos, {150, 150});
  Image& img = b->addComponent<Image>();
  img.color = color;
  img.cornerRadius = 75;
  img.shadowSize = 16;
  img.shadowColor = {0.1f, 0.15f, 0.3f, 0.3f};
  b->addComponent<Button>();
  node("icon", b, {0.5f, 0.5f}, {0, 0}, {80, 80})->addComponent<Image>().icon = icon;
  return b;
}

void buildPanel() {
  Engine::BuildScope scope;
  GameObject* root = GameObject::create("canvas");
  root->addComponent<Canvas>();
  // Later siblings draw on top, so the sky has to be created before the panel and the round
  // buttons. The zero size is only a placeholder until stretch() fills the canvas.
  GameObject* sky = node("sky", root, {0, 0}, {0, 0}, {0, 0});
  sky->getComponent<RectTransform>()->stretch();
  sky->addComponent<Image>().color = kSky;
  // Soft bubbles in the background.
  for (glm::vec3 b : {glm::vec3(120, 260, 260), glm::vec3(980, 180, 180), glm::vec3(900, 1750, 320), glm::vec3(140, 1700, 200)}) {
    // Each vec3 holds a centre and a diameter. With the centred pivot, (120, 260, 260) spans x
    // from -10 to 250, running off the canvas edge.
    Image& bubble = node("bubble", sky, {0, 0}, {b.x, b.y}, {b.z, b.z})->addComponent<Image>();
    bubble.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    bubble.color = {1, 1, 1, 0.18f};
    bubble.cornerRadius = b.z / 2;
  }

  // Centred and raised by 30, the card covers x 90 to 990 and y 240 to 1620 of the 1080 x 1920
  // canvas.
  GameObject* panel = node("panel", root, {0.5f, 0.5f}, {0, -30}, {900, 1380});
  Image& card = panel->addComponent<Image>();
  card.color = {0.99f, 0.99f, 1.0f, 1};
  card.cornerRadius = 56;
  card.shadowSize = 40;
  card.shadowOffset = {0, 18};
  card.shadowColor = {0.08f, 0.14f, 0.3f, 0.35f};

  // Header ribbon with a star and the title.
  GameObject* header = node("header", panel, {0.5f, 0}, {0, -50}, {620, 130});
  // With a top pivot the ribbon starts 50 above the card and overlaps it by the remaining 80.
  header->getComponent<RectTransform>()->pivot = {0.5f, 0};
  Image& ribbon = header->addComponent<Image>();
  ribbon.color = kSun;
  ribbon.cornerRadius = 65;
  ribbon.shadowSize = 14;
  ribbon.shadowColor = {0.5f, 0.3f, 0.0f, 0.3f};
  Text& title = label(header, "Settings", {0.5f, 0.5f}, {20, 0}, {620, 130}, 68, glm::vec4(1), TextAlignment::Center, true);
  title.outline = true;
  title.outlineColor = {0.85f, 0.5f, 0.1f, 1};
  title.outlineWidth = 4;
  Image& star = node("star", header, {0, 0.5f}, {50, 0}, {90, 90})->addComponent<Image>();
  star.getComponent<RectTransform>()->pivot = {0, 0.5f};
  star.icon = Icon::Star;

  GameObject* close = node("close", panel, {1, 0}, {-20, 20}, {110, 110});
  close->getComponent<RectTransform>()->pivot = {1, 0};
  Image& closeBg = close->addComponent<Image>();
  closeBg.color = kCoral;
  closeBg.cornerRadius = 55;
  closeBg.shadowSize = 12;
  closeBg.shadowColor = {0.4f, 0.1f, 0.1f, 0.3f};
  close->addComponent<Button>();
  node("x", close, {0.5f, 0.5f}, {0, 0}, {56, 56})->addComponent<Image>().icon = Icon::Close;

  // Rows: label and control.
  float y = 150;
  // Captures y by reference and never advances it, so call it before stepping y. The icon's centre
  // is at y + 22 + 38, the middle of the 120 high label box.
  auto row = [&](const char* text, Icon icon) {
    Image& ic = node("rowIcon", panel, {0, 0}, {70, y + 22}, {76, 76})->addComponent<Image>();
    ic.getComponent<RectTransform>()->pivot = {0, 0};
    ic.icon = icon;
    ic.color = kBlue;
    label(panel, text, {0, 0}, {170, y}, {600, 120}, 50, kInk).getComponent<RectTransform>()->pivot = {0, 0};
  };
  row("Music", Icon::Music);
  // The control sits under its label: with y at 150 it spans 270 to 350, and the next row starts
  // at 390.
  GameObject* music = node("music", panel, {0, 0}, {70, y + 120}, {760, 80});
  music->getComponent<RectTransform>()->pivot = {0, 0};
  music->addComponent<Slider>().value = 0.7f;
  y += 240;
  row("Sound effects", Icon::Sound);
  GameObject* sfx = node("sfx", panel, {0, 0}, {70, y + 120}, {760, 80});
  sfx->getComponent<RectTransform>()->pivot = {0, 0};
  Slider& sfxSlider = sfx->addComponent<Slider>();
  sfxSlider.value = 0.35f;
  sfxSlider.fillColor = kGreen;
  y += 240;
  row("Vibration", Icon::Heart);
  // Anchored and pivoted at the right, so its right edge keeps the 70 margin where the sliders
  // also end (70 + 760 = 830 of 900).
  GameObject* vib = node("vibration", panel, {1, 0}, {-70, y + 10}, {180, 100});
  vib->getComponent<RectTransform>()->pivot = {1, 0};
  vib->addComponent<Toggle>().isOn = true;
  y += 150;

  label(panel, "Your name", {0, 0}, {70, y}, {600, 70}, 40, kMuted).getComponent<RectTransform>()->pivot = {0, 0};
  GameObject* name = node("name", panel, {0, 0}, {70, y + 80}, {760, 120});
  name->getComponent<RectTransform>()->pivot = {0, 0};
  InputField& field = name->addComponent<InputField>();
  // The trailing bytes are one UTF-8 character and a single UTF-16 unit, so the text is 13 units
  // long, within the limit of 24.
  field.text = "Tarn Runner \xE2\x98\x85";
  field.placeholder = "Type your name";
  field.characterLimit = 24;
  y += 250;

  // y is 1030 by now. Play ends at 1180 and the lower pair spans 1215 to 1345, so a taller row
  // above could push them past the card's 1380.
  GameObject* play = pill("play", panel, {0.5f, 0}, {0, y}, {760, 150}, kGreen, "Play", Icon::Play);
  play->getComponent<RectTransform>()->pivot = {0.5f, 0};
  // Centres at -195 and 195 with width 370 leave a gap of 20 and together match Play's 760.
  GameObject* home = pill("home", panel, {0.5f, 0}, {-195, y + 185}, {370, 130}, kBlue, "Home", Icon::Home);
  home->getComponent<RectTransform>()->pivot = {0.5f, 0};
  GameObject* shop = pill("shop", panel, {0.5f, 0}, {195, y + 185}, {370, 130}, kMuted, "Shop", Icon::Cart);
  shop->getComponent<RectTransform>()->pivot = {0.5f, 0};
  shop->getComponent<Button>()->interactable = false;  // the disabled look

  // A row of round icon buttons under the panel.
  const Icon icons[] = {Icon::Trophy, Icon::Gear, Icon::Share, Icon::Candy, Icon::Lock};
  // Paired with icons by index; the loop's count of 5 must match both arrays.
  const glm::vec4 colors[] = {kSun, kBlue, kGreen, kCoral, kMuted};
  // Offsets run -380, -190, 0, 190, 380, leaving 40 between the 150 wide circles. The bottom pivot
  // puts their lower edge 70 above the canvas bottom.
  for (int i = 0; i < 5; ++i) roundButton(root, {(i - 2) * 190.0f, -70}, colors[i], icons[i])
                                  ->getComponent<RectTransform>()->pivot = {0.5f, 1};
}

// Mesa keeps allocations of its dlopened driver that it never frees; they are not ours to
// report, so the leak checker looks away while the window and context live.
struct IgnoreDriverLeaks {
#if defined(__SANITIZE_ADDRESS__)
  // Disable and enable calls must balance, which tying them to a scope ensures however it is left.
  IgnoreDriverLeaks() { __lsan_disable(); }
  ~IgnoreDriverLeaks() { __lsan_enable(); }
#else
  IgnoreDriverLeaks() {}  // user-provided, so the scoped instance counts as used
#endif
};

// Tightly packed RGB rows, top row first. at() does not check bounds, so callers keep x and y
// inside w and h.
struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  glm::vec3 at(int x, int y) const {
    // At width 540, pixel (10, 270) starts at byte (270 * 540 + 10) * 3 = 437430.
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

TEST(UiScreenshot, DemonstrationPanel) {
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "tarnwick_ui_panel.png").string();
  // With any earlier image gone, the later existence check proves that this run wrote the file.
  std::filesystem::remove(path);
  // Input and UI state is static and outlives a test, so it is cleared before the panel is built.
  Input::reset();
  UiSystem::reset();
  Engine engine;
  buildPanel();
  // Focus the field so the caret shows; it blinks on for the first 0.6 s.
  engine.addPhaseHook(FramePhase::Update, [] {
    // Looks the field up by object name each update, so renaming that node would quietly lose the
    // caret.
    if (GameObject* go = GameObject::find("name")) go->getComponent<InputField>()->focus();
  });
  LaunchOptions options;
  options.frames = 10;
  options.screenshot = path;
  options.width = 540;
  options.height = 960;
  int status = 0;
  {
    // Scoped to the run alone, so allocations made afterwards are still leak checked.
    IgnoreDriverLeaks ignore;
    status = runWindowed(engine, options);
  }
  if (status != 0) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
  ASSERT_TRUE(std::filesystem::exists(path)) << path;

  Png img;
  int n = 0;
  // The last argument forces three channels, which Png::at relies on; n receives the file's own
  // count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
  ASSERT_NE(data, nullptr);
  img.px.assign(data, data + size_t(img.w) * size_t(img.h) * 3);
  stbi_image_free(data);
  // The fixed sample points below assume this exact size, so a mismatch stops the test first.
  ASSERT_EQ(img.w, 540);
  ASSERT_EQ(img.h, 960);
  std::printf("screenshot: %s\n", path.c_str());

  // Canvas 1080 x 1920 on 540 x 960: canvas pixel (x, y) is screen (x / 2, y / 2), y down.
  auto canvasAt = [&](float x, float y) { return img.at(int(x / 2), int(y / 2)); };
  // Straight-line RGB distance with alpha ignored; 0.08 is about 20 of 255 levels in a single
  // channel.
  auto near = [](glm::vec3 a, glm::vec4 b) { return glm::length(a - glm::vec3(b)) < 0.08f; };
  // Reads pixel (10, 500), left of the card's edge at canvas x 90 and clear of the bubbles.
  EXPECT_TRUE(near(canvasAt(20, 1000), kSky));                 // background at the edge
  EXPECT_GT(canvasAt(540, 940).r, 0.95f);                      // the white card (between rows)
  int green = 0, ink = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      glm::vec3 c = img.at(x, y);
      // Counts over the whole image, so the second slider's fill and the green round button can
      // add to it. Play alone is 380 x 75 screen pixels, 28500 before corners and lettering.
      if (near(c, kGreen)) ++green;
      // The wider tolerance also admits glyph pixels slightly lightened by smoothing against the
      // card.
      if (glm::length(c - glm::vec3(kInk)) < 0.15f) ++ink;
    }
  EXPECT_GT(green, 5000);  // the Play button
  EXPECT_GT(ink, 300);     // the row labels' text
}

}  // namespace
