// Cost of one frame of UI work on a busy screen: layout and draw-list filling for a list of
// rows (panel, icon, two labels, a button each), and pointer routing over it.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace tw;

namespace {

// Lays the rows out 180 units apart under one canvas, inside a scroll list whose content is as
// tall as all of them together. Call it with an Engine already constructed, as both benchmarks do.
void buildRows(int rows) {
  GameObject* root = GameObject::create("canvas");
  root->addComponent<Canvas>();
  GameObject* view = GameObject::create("view", &root->transform());
  view->addComponent<RectTransform>().stretch(40, 200, 40, 200);
  ScrollList& list = view->addComponent<ScrollList>();
  GameObject* content = GameObject::create("content", &view->transform());
  auto& rt = content->addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  // The pitch of 180 is a 160 high row plus a gap of 20, so 12 rows make the content 2160 high and
  // 60 rows make it 10800. The row offsets below use the same 180 and must change with it.
  rt.sizeDelta = {0, rows * 180.0f};
  list.content = &rt;
  for (int i = 0; i < rows; ++i) {
    GameObject* row = GameObject::create("row", &content->transform());
    row->addComponent<RectTransform>().place({0.5f, 0}, {0, i * 180.0f}, {960, 160});
    Image& bg = row->addComponent<Image>();
    bg.cornerRadius = 30;
    bg.shadowSize = 12;
    GameObject* icon = GameObject::create("icon", &row->transform());
    icon->addComponent<RectTransform>().place({0, 0.5f}, {30, 0}, {100, 100});
    icon->addComponent<Image>().icon = Icon::Trophy;
    GameObject* title = GameObject::create("title", &row->transform());
    title->addComponent<RectTransform>().place({0, 0}, {160, 20}, {560, 60});
    title->addComponent<Text>().text = "Candy collector " + std::to_string(i);
    GameObject* desc = GameObject::create("desc", &row->transform());
    desc->addComponent<RectTransform>().place({0, 0}, {160, 90}, {560, 50});
    Text& d = desc->addComponent<Text>();
    d.text = "Collect 500 candies in a single run";
    d.fontSize = 34;
    GameObject* claim = GameObject::create("claim", &row->transform());
    claim->addComponent<RectTransform>().place({1, 0.5f}, {-30, 0}, {200, 100});
    claim->addComponent<Image>().cornerRadius = 50;
    claim->addComponent<Button>();
  }
}

void BM_UiDrawCanvases(benchmark::State& state) {
  Engine engine;
  Font::get();  // bake the atlas outside the timing
  buildRows(static_cast<int>(state.range(0)));
  // A whole frame runs before the loop, so first-frame work for the new objects stays out of the
  // timed drawing.
  engine.frame(1.0f / 60);
  for (auto _ : state) {
    UiSystem::drawCanvases();
    // Hands the filled vertex buffer to the benchmark library, so the compiler cannot drop the
    // work as unused.
    benchmark::DoNotOptimize(Canvas::liveCanvases().front()->drawList().vertices.data());
  }
  // Taken after the loop, so it counts the vertices of the last draw and lets the time be set
  // against the amount of geometry.
  state.counters["vertices"] = static_cast<double>(Canvas::liveCanvases().front()->drawList().vertices.size());
}
BENCHMARK(BM_UiDrawCanvases)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_UiRouteInput(benchmark::State& state) {
  Engine engine;
  buildRows(static_cast<int>(state.range(0)));
  engine.frame(1.0f / 60);
  Input::reset();
  Input::injectTouch(0, TouchPhase::Began, {270, 480});
  for (auto _ : state) UiSystem::routeInput();
  // Input and UiSystem are reached through static calls, so their state is put back by hand;
  // otherwise the held touch could carry over from the 12 row run into the 60 row one.
  Input::reset();
  UiSystem::reset();
}
BENCHMARK(BM_UiRouteInput)->Arg(12)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
