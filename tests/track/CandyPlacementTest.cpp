#include <gtest/gtest.h>

#include <cmath>

#include "TrackFixture.h"
#include "engine/core/Time.h"
#include "src/track/CandyController.h"
#include "src/track/ObstracleCandyController.h"

namespace tarnwick::testing {
namespace {

class CandyTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    engine.templates().add("candy", [](tw::GameObject& root) { root.setTag("candy"); });
  }
  // An obstacle at `at` carrying a formation; shaped by `setup` before it is built.
  template <class F>
  ObstracleCandyController& formation(glm::vec3 at, F setup, const std::string& tag = "Untagged") {
    tw::GameObject* obstacle = tw::GameObject::create("obstacle", at);
    obstacle->setTag(tag);
    tw::GameObject* holder = tw::GameObject::create("candies", &obstacle->transform());
    auto& f = obstacle->addComponent<ObstracleCandyController>();
    f.candyPrefab = "candy";
    f.candyTransform = holder;
    setup(f);
    f.generateCandy();
    for (auto& c : f.candyArray) c->setActive(false);  // stored hidden, as the templates keep them
    return f;
  }
  static std::vector<glm::vec3> positions(const ObstracleCandyController& f) {
    std::vector<glm::vec3> out;
    for (const auto& c : f.candyArray) out.push_back(c->transform().position());
    return out;
  }
  static int visible(const ObstracleCandyController& f) {
    int n = 0;
    for (const auto& c : f.candyArray) n += c && c->activeSelf();
    return n;
  }
  CandyController& placement() {
    tw::Engine::BuildScope scope;
    return camera->addComponent<CandyController>();
  }
};

void expectNear(const std::vector<glm::vec3>& got, const std::vector<glm::vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-3f) << i;
  }
}

TEST_F(CandyTest, DefaultFormationIsTheWorkedExample) {
  auto& f = formation({0, 0, 0}, [](ObstracleCandyController&) {});
  expectNear(positions(f), {{0, 0.5f, -4},     {0, 0.5f, -5},     {0, 0.5f, -3},   {0, 0.63889f, -2},
                            {0, 0.72222f, -1}, {0, 0.75f, 0},     {0, 0.72222f, 1}, {0, 0.63889f, 2},
                            {0, 0.5f, 3},      {0, 0.5f, 4}});
  EXPECT_EQ(log.count("(0, 0.5, -3)"), 2);  // the arc start, once per leading candy
  // Building again replaces the formation instead of adding to it.
  f.generateCandy();
  step();
  EXPECT_EQ(f.candyArray.size(), 10u);
  EXPECT_EQ(f.candyTransform->transform().childCount(), 10);
}

TEST_F(CandyTest, FormationFollowsTheObstaclePositionAndShapeFields) {
  struct Case {
    const char* what;
    int count, leading, trailing;
    float d;
    std::vector<float> z;  // relative to the obstacle
  };
  const std::vector<Case> cases = {
      // m = 5, h = 2: the arc steps 4d / 5 from -2d and stops short of +2d.
      {"odd arc", 9, 2, 2, 1.0f, {-3, -4, -2, -1.2f, -0.4f, 0.4f, 1.2f, 2, 3}},
      // m = 0: both lines in full, around the obstacle's own Z.
      {"no arc", 3, 2, 2, 2.0f, {-2, -4, 0, 2}},
      {"arc only", 4, 0, 0, 1.0f, {-2, -1, 0, 1}},
  };
  for (const Case& c : cases) {
    auto& f = formation({3, 1, 50}, [&](ObstracleCandyController& s) {
      s.candyCount = c.count;
      s.leadingCandyCount = c.leading;
      s.trailingCandyCount = c.trailing;
      s.distanceBetweenCandy = c.d;
    });
    std::vector<glm::vec3> got = positions(f);
    ASSERT_EQ(got.size(), c.z.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].z - 50.0f, c.z[i], 1e-4f) << c.what << " candy " << i;
      EXPECT_FLOAT_EQ(got[i].x, 3.0f);
    }
    if (c.leading > 0) {
      EXPECT_FLOAT_EQ(got.front().y, 1.5f) << "lines stand offsetFromGround above the obstacle";
    }
  }
}

TEST_F(CandyTest, RevealShowsOneCandyEveryTenthOfAGameSecond) {
  auto& f = formation({0, 0, 0}, [](ObstracleCandyController&) {});
  step();
  f.enableCandy();
  EXPECT_EQ(visible(f), 0);
  // 6 frames of 1/60 s = 0.1 s: the first candy.
  step(6);
  EXPECT_EQ(visible(f), 1);
  // Paused, nothing more appears.
  tw::Time::setTimeScale(0.0f);
  step(60);
  EXPECT_EQ(visible(f), 1);
  tw::Time::setTimeScale(1.0f);
  step(60);
  EXPECT_EQ(visible(f), 10);
  EXPECT_TRUE(f.candyArray.front()->activeSelf());
  EXPECT_FALSE(f.isRevealing());
}

TEST_F(CandyTest, RevealSkipsCandiesAlreadyGone) {
  auto& f = formation({0, 0, 0}, [](ObstracleCandyController&) {});
  tw::GameObject::destroy(f.candyArray[1].get());
  step();
  f.enableCandy();
  step(80);
  EXPECT_EQ(visible(f), 9);
}

// showCandy's rules on small tables. Each obstacle is at Z 120 or beyond unless said otherwise.
TEST_F(CandyTest, PlacementRulesChooseFormationsByRampsAndHighObstacles) {
  auto& cc = placement();
  auto plain = [&](float z) { return &formation({0, 0, z}, [](ObstracleCandyController&) {}); };
  auto tagged = [&](float z, const char* tag) { return &formation({0, 0, z}, [](ObstracleCandyController&) {}, tag); };
  auto bare = [&](float z) { return tw::GameObject::create("bare", glm::vec3(0, 0, z)); };
  auto obj = [](ObstracleCandyController* f) { return &f->gameObject(); };

  // Plain formation in lane 0 and a ramp in lane 2 of the same row: only the ramp is a candidate;
  // from then on only the ramp's lane counts, a high obstacle behind it included.
  ObstracleCandyController* left = plain(120);
  ObstracleCandyController* ramp = tagged(120, "truck_ramp");
  ObstracleCandyController* roof = tagged(130, "high_obstracle_required_ramp");
  ObstracleCandyController* besideRoof = plain(130);
  cc.showCandy({{obj(left), bare(120), obj(ramp)}, {obj(besideRoof), bare(130), obj(roof)}});
  EXPECT_TRUE(ramp->isRevealing());
  EXPECT_TRUE(roof->isRevealing());
  EXPECT_FALSE(left->isRevealing());
  EXPECT_FALSE(besideRoof->isRevealing());
  EXPECT_EQ(log.count("show candy 100"), 2);
  float next = cc.NextCandyRenderedZPos();
  EXPECT_GE(next, 130.0f);
  EXPECT_LE(next, 150.0f);

  // A high obstacle with no ramp before it is no candidate; the scan goes on and the first row
  // with a plain formation wins, and only one formation shows.
  ObstracleCandyController* lonelyRoof = tagged(200, "high_obstracle_required_ramp");
  ObstracleCandyController* a = plain(210);
  ObstracleCandyController* b = plain(210);
  ObstracleCandyController* later = plain(220);
  cc.showCandy({{bare(200), obj(lonelyRoof), bare(200)}, {obj(a), obj(b), bare(210)}, {obj(later), bare(220), bare(220)}});
  EXPECT_FALSE(lonelyRoof->isRevealing());
  EXPECT_NE(a->isRevealing(), b->isRevealing());
  EXPECT_FALSE(later->isRevealing());
  float afterSecond = cc.NextCandyRenderedZPos();
  EXPECT_GE(afterSecond - next, 30.0f);
  EXPECT_LE(afterSecond - next, 50.0f);

  // A first row before the next allowed point ends the call with nothing shown and no advance.
  ObstracleCandyController* early = plain(afterSecond - 1.0f);
  cc.showCandy({{obj(early), bare(afterSecond - 1.0f), bare(afterSecond - 1.0f)}});
  EXPECT_FALSE(early->isRevealing());
  EXPECT_FLOAT_EQ(cc.NextCandyRenderedZPos(), afterSecond);

  // The empty pattern, and a pattern with no formations: nothing, no advance.
  cc.showCandy({});
  cc.showCandy({{bare(900), bare(900), bare(900)}});
  EXPECT_FLOAT_EQ(cc.NextCandyRenderedZPos(), afterSecond);
}

TEST_F(CandyTest, NoCandiesBeforeZ100) {
  auto& cc = placement();
  auto& f = formation({0, 0, 99.9f}, [](ObstracleCandyController&) {});
  cc.showCandy({{&f.gameObject(), nullptr, nullptr}});
  EXPECT_FALSE(f.isRevealing());
  auto& g = formation({0, 0, 100.0f}, [](ObstracleCandyController&) {});
  cc.showCandy({{&g.gameObject(), nullptr, nullptr}});
  EXPECT_TRUE(g.isRevealing());
}

TEST(CandyBezier, MatchesTheQuadraticFormula) {
  glm::vec3 p0(0, 0, 0), p1(0, 2, 1), p2(0, 0, 2);
  EXPECT_EQ(ObstracleCandyController::calculateQuadraticBezierPoint(0.0f, p0, p1, p2), p0);
  EXPECT_EQ(ObstracleCandyController::calculateQuadraticBezierPoint(1.0f, p0, p1, p2), p2);
  EXPECT_EQ(ObstracleCandyController::calculateQuadraticBezierPoint(0.5f, p0, p1, p2), glm::vec3(0, 1, 1));
}

}  // namespace
}  // namespace tarnwick::testing
