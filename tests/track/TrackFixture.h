#pragma once
// A bare engine with a main camera and small stand-in templates: enough to drive the track
// components frame by frame without the game scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/track/ObstracleMotionController.h"
#include "src/track/RecycleMesh.h"
#include "src/track/SerializedObstracle.h"

namespace tarnwick::testing {

inline SerializedObstracle makeRow(std::vector<std::string> lanes, float gap = 0.0f, bool shuffle = false) {
  SerializedObstracle row;
  row.positionWRTToPreviousElement = gap;
  row.interchangeLaneForElements = shuffle;
  row.obstracleArray.clear();
  for (auto& name : lanes) row.obstracleArray.push_back({name, 0.0f, 0.0f});
  return row;
}

inline std::vector<std::string> laneNames(const SerializedObstracle& row) {
  std::vector<std::string> out;
  for (const auto& e : row.obstracleArray) out.push_back(e.obstraclePrefab);
  return out;
}

class TrackFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    tw::Random::seed(7);
    camera = tw::GameObject::create("Main Camera");
    camera->setTag("MainCamera");
    addTemplate(kObstracleBlankName, 0.0f);
    addTemplate("block", 4.0f);
    addTemplate("barrier", 1.0f);
    addTemplate("tall", 3.0f, 2.0f);
    addTemplate("no_recycle", -1.0f);
    engine.templates().add("mover", [](tw::GameObject& root) {
      root.addComponent<RecycleMesh>().meshSizeAlongLength = 2.0f;
      root.addComponent<ObstracleMotionController>();
    });
  }

  // A template with a recycler of that length (none when negative), built at local height y.
  void addTemplate(const std::string& name, float length, float y = 0.0f) {
    engine.templates().add(name, [length, y](tw::GameObject& root) {
      root.transform().setLocalPosition({0.0f, y, 0.0f});
      if (length >= 0.0f) root.addComponent<RecycleMesh>().meshSizeAlongLength = length;
    });
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  void setCameraZ(float z) { camera->transform().setPosition({0.0f, 0.0f, z}); }

  tw::Engine engine;
  tw::LogCapture log;
  tw::GameObject* camera = nullptr;
};

}  // namespace tarnwick::testing
