// 2,000 boxes in 40 materials at 540 x 960 under whatever video driver SDL picks (offscreen in
// CI): CPU time per frame and draw calls per frame. A second case times the culling and batching
// alone, without the GPU.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

using namespace tw;

namespace {

// Builds one fixed scene and measures it two ways: through a window and renderer, with the buffer
// swap inside the timed loop, and through the render queue alone. Both cases create an Engine
// before calling buildScene, which makes its objects without naming one. Nothing moves between
// passes, so each pass meets the same scene.
constexpr int kBoxes = 2000;
constexpr int kMaterials = 40;

// A camera over a road with boxes in rows ahead of it, most of them in view.
Camera& buildScene() {
  GameObject* cam = GameObject::create("cam", glm::vec3(0, 6, -8));
  cam->setTag("MainCamera");
  cam->transform().setEulerAngles(glm::vec3(15, 0, 0));
  Camera& camera = cam->addComponent<Camera>();
  camera.farClip = 200;
  GameObject::create("sun")->addComponent<Light>().transform().setEulerAngles(glm::vec3(60, -30, 0));
  auto box = Mesh::box(glm::vec3(1.2f));
  std::vector<std::shared_ptr<Material>> mats;
  // Red steps through 5 values and blue through 8; 5 and 8 share no factor, so all 40 colours
  // differ.
  for (int i = 0; i < kMaterials; ++i)
    mats.push_back(std::make_shared<Material>(glm::vec4(0.3f + 0.7f * float(i % 5) / 4, 0.5f, 0.3f + 0.7f * float(i % 8) / 7, 1)));
  for (int i = 0; i < kBoxes; ++i) {
    // Ten across, two high, then a new row 1.5 further on: box 37 is column 7, upper layer, row 1,
    // so (4.0, 1.9, 5.5). The last row sits at z 152.5, within the far clip of 200.
    glm::vec3 p(float(i % 10) * 1.6f - 7.2f, 0.6f + float((i / 10) % 2) * 1.3f, 4.0f + float(i / 20) * 1.5f);
    GameObject::create("box", p)->addComponent<MeshRenderer>(box, mats[size_t(i % kMaterials)]);
  }
  return camera;
}

void BM_RenderBoxesFrame(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment; this has to come before the window
  // opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  buildScene();
  Window window;
  if (!window.open("bench", 540, 960, false)) {
    state.SkipWithError("no window or GL ES context");
    return;
  }
  // Declared after the window, so it is destroyed first, while the window still exists.
  Renderer renderer;
  if (!renderer.init()) {
    state.SkipWithError("renderer did not start");
    return;
  }
  glm::ivec2 size = window.drawableSize();
  for (auto _ : state) {
    renderer.render(size.x, size.y);
    window.swap();
  }
  const RenderStats& s = renderer.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["batches"] = s.batches;
  state.counters["drawn"] = s.objectsDrawn;
  state.counters["culled"] = s.objectsCulled;
  state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_RenderBoxesFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderQueueBuild(benchmark::State& state) {
  Engine engine;
  Camera& camera = buildScene();
  // The camera stays still, so one frustum serves every pass and its cost is not timed.
  Frustum frustum(camera.viewProjection(540.0f / 960.0f));
  RenderQueue q;
  for (auto _ : state) {
    q.clear();
    q.collect(frustum, camera.transform().position(), camera.transform().forward());
    q.build();
    benchmark::DoNotOptimize(q.batches().data());
  }
  state.counters["drawn"] = double(q.items().size());
  state.counters["batches"] = double(q.batches().size());
}
BENCHMARK(BM_RenderQueueBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
