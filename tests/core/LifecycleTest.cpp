/*
 * Pins down when the engine calls component hooks and when it really removes things. Probes append
 * each hook they get to a shared trace, and the tests step whole frames and compare that trace
 * with the expected order. Most of the cases turn on deferral: awake waits for a BuildScope to
 * close, start for a frame in which the object is active, and destruction and loadScene() for the
 * end of the frame. Later tests cover scenes, templates and the application pause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace tw;

namespace {

// Points at the running test's trace, and is null outside one.
std::vector<std::string>* gTrace = nullptr;

// Records its hooks as "tag.hook", so one list shows the order across several components.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void note(const char* what) {
    // The check lets a probe outlive the test body: hooks that run with no trace set are dropped.
    if (gTrace) gTrace->push_back(tag + "." + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
};

struct Spawner : Component {
  void update() override {
    // Only the first update spawns, so the trace holds a single child.
    if (!spawned) {
      spawned = true;
      GameObject::create("child")->addComponent<Probe>("late");
    }
  }
  bool spawned = false;
};

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  // trace is declared after engine and is therefore destroyed before it. Clearing the pointer here
  // keeps hooks that run while the engine goes away from writing to a dead vector.
  void TearDown() override { gTrace = nullptr; }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }
  Engine engine;
  std::vector<std::string> trace;
};

TEST_F(CoreFixture, HooksRunInOrderAcrossFrames) {
  GameObject* go = GameObject::create("a");
  go->addComponent<Probe>("p");
  step(2);
  GameObject::destroy(go);
  // destroy() only marks the object. It gets this third update and lateUpdate in full, and then
  // onDisable and onDestroy at the end of the frame.
  step();
  std::vector<std::string> want = {"p.awake",  "p.onEnable",   "p.start",     "p.update",   "p.lateUpdate",
                                   "p.update", "p.lateUpdate", "p.update",    "p.lateUpdate", "p.onDisable",
                                   "p.onDestroy"};
  EXPECT_EQ(trace, want);
}

TEST_F(CoreFixture, ComponentCreatedMidUpdateStartsNextFrame) {
  GameObject::create("spawner")->addComponent<Spawner>();
  step();
  // The child wakes in the frame that made it, but start and update wait for the next one, even
  // though the update pass was still running. Spawner is not a probe and leaves no entries.
  EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.onEnable"}));
  step();
  EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.onEnable", "late.start", "late.update",
                                             "late.lateUpdate"}));
}

TEST_F(CoreFixture, BuildScopeDefersAwakeUntilFieldsAreSet) {
  struct Reader : Component {
    int value = 0;
    // -1 stands for awake not having run, which tells it apart from an awake that saw the default
    // 0.
    int seenInAwake = -1;
    void awake() override { seenInAwake = value; }
  };
  Reader* r;
  {
    // Without the scope, awake could run inside addComponent, before value is set.
    Engine::BuildScope scope;
    r = &GameObject::create("r")->addComponent<Reader>();
    r->value = 7;
    EXPECT_EQ(r->seenInAwake, -1);
  }
  EXPECT_EQ(r->seenInAwake, 7);
}

// A scene's first component builds a template in its awake (the persistent game object): that
// copy wakes there and then, before the rest of the scene, so they find it in their awake.
struct Builds : Component {
  void awake() override {
    if (gTrace) gTrace->push_back("builder.awake");
    // Runs while the outer scope is still waking its objects, which is the nesting under test.
    Engine::instance().templates().instantiate("service");
  }
};

TEST_F(CoreFixture, ATemplateBuiltInAnAwakeWakesBeforeTheRestOfItsScope) {
  engine.templates().add("service", [](GameObject& root) { root.addComponent<Probe>("service"); });
  {
    Engine::BuildScope scope;
    GameObject::create("loader")->addComponent<Builds>();
    // Created before the service copy, yet it wakes after it.
    GameObject::create("other")->addComponent<Probe>("other");
  }
  std::vector<std::string> want = {"builder.awake", "service.awake", "service.onEnable", "other.awake", "other.onEnable"};
  EXPECT_EQ(trace, want);
}

TEST_F(CoreFixture, DestroyIsDeferredAndRefsGoNull) {
  GameObject* parent = GameObject::create("parent");
  GameObject* child = GameObject::create("child", &parent->transform());
  Probe& p = child->addComponent<Probe>("c");
  // A Ref turns false when its target is gone, so it can be tested where a raw pointer would
  // dangle.
  Ref<GameObject> parentRef(parent);
  Ref<Probe> probeRef(&p);
  step();
  GameObject::destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the end of the frame
  EXPECT_TRUE(probeRef);
  step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  // Only the parent was destroyed; the child went with it and still got its last hook.
  EXPECT_EQ(trace.back(), "c.onDestroy");
  EXPECT_EQ(engine.activeScene().objectCount(), 0u);
}

// A component that takes other objects with it when it goes (a runner and the model it shows).
struct Owner : Component {
  Ref<GameObject> owned;
  // Called while the end-of-frame removal is already under way, so that pass has to pick up
  // objects added to it as it runs.
  void onDestroy() override { GameObject::destroy(owned.get()); }
};

TEST_F(CoreFixture, AnObjectDestroyedFromAnOnDestroyGoesWithItsChildrenAndTheirHooks) {
  // Once by destroying the host, once by destroying just its Owner component; the owned object
  // must go either way.
  for (bool wholeObject : {false, true}) {
    GameObject* host = GameObject::create("host");
    Owner& owner = host->addComponent<Owner>();
    GameObject* owned = GameObject::create("owned");
    GameObject* child = GameObject::create("owned_child", &owned->transform());
    child->addComponent<Probe>("c");
    owner.owned = owned;
    Ref<GameObject> childRef(child);
    // Lets the probe start first, so that after the clear the trace holds just the frame of the
    // destruction.
    step();
    trace.clear();
    if (wholeObject)
      GameObject::destroy(host);
    else
      GameObject::destroy(&owner);
    // One step must be enough for both the owner and what its onDestroy destroys.
    step();
    EXPECT_FALSE(childRef) << wholeObject;
    // The owned object was not yet marked during the updates, so its child still gets them.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.update", "c.lateUpdate", "c.onDisable", "c.onDestroy"})) << wholeObject;
    EXPECT_EQ(engine.activeScene().objectCount(), wholeObject ? 0u : 1u);
    // Leaves an empty scene, so the object count holds for the next pass too.
    if (!wholeObject) GameObject::destroy(host);
    step();
  }
}

TEST_F(CoreFixture, DestroyingAComponentLeavesItsObject) {
  GameObject* go = GameObject::create("go");
  Probe& p = go->addComponent<Probe>("p");
  Ref<Probe> ref(&p);
  step();
  GameObject::destroy(&p);
  step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->getComponent<Probe>(), nullptr);
  // The transform is not counted among the components.
  EXPECT_EQ(go->components().size(), 0u);
}

TEST_F(CoreFixture, InactiveObjectsGetNoUpdatesAndHearEnableDisable) {
  GameObject* parent = GameObject::create("parent");
  GameObject* child = GameObject::create("child", &parent->transform());
  child->addComponent<Probe>("c");
  step();
  trace.clear();
  parent->setActive(false);
  // activeSelf() is the object's own switch and stays on; activeInHierarchy() also needs the
  // parents to be on.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.onDisable"}));
  parent->setActive(true);
  step();
  // Coming back brings onEnable but no second start.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.onDisable", "c.onEnable", "c.update", "c.lateUpdate"}));
}

TEST_F(CoreFixture, HooksOfASwitchedSubtreeSeeItsChildrenAsTheyNowAre) {
  // What a parent's hook sees of its child, in the order the hooks run.
  struct Watcher : Probe {
    using Probe::Probe;
    GameObject* child = nullptr;
    std::vector<bool> childActive;
    void onEnable() override {
      Probe::onEnable();
      // onEnable already runs when the component is added, before the test has set child; by the
      // first onDisable it is set.
      if (child) childActive.push_back(child->activeInHierarchy());
    }
    void onDisable() override {
      Probe::onDisable();
      childActive.push_back(child->activeInHierarchy());
    }
  };
  GameObject* parent = GameObject::create("parent");
  Watcher& w = parent->addComponent<Watcher>("p");
  GameObject* child = GameObject::create("child", &parent->transform());
  child->addComponent<Probe>("c");
  GameObject* off = GameObject::create("off", &child->transform());
  off->addComponent<Probe>("off");
  // Its own switch stays off whatever the parents do, so it should add nothing to the trace below.
  off->setActive(false);
  w.child = child;
  step();
  trace.clear();
  for (bool active : {false, true, false, true}) parent->setActive(active);
  // The hooks see the child's new state, not the old one: on false the parent's onDisable already
  // finds it inactive. So the whole subtree has to be switched before any hook runs.
  EXPECT_EQ(w.childActive, (std::vector<bool>{false, true, false, true}));
  // Parents first both ways; the part switched off on its own hears nothing.
  EXPECT_EQ(trace, (std::vector<std::string>{"p.onDisable", "c.onDisable", "p.onEnable", "c.onEnable",
                                             "p.onDisable", "c.onDisable", "p.onEnable", "c.onEnable"}));
}

TEST_F(CoreFixture, StartWaitsForActivation) {
  GameObject* go = GameObject::create("go");
  go->setActive(false);
  go->addComponent<Probe>("p");
  step(2);
  // awake runs even on an inactive object; onEnable and start are held back, however many frames
  // pass.
  EXPECT_EQ(trace, (std::vector<std::string>{"p.awake"}));
  go->setActive(true);
  step();
  EXPECT_EQ(trace, (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.update", "p.lateUpdate"}));
}

TEST_F(CoreFixture, FindByTagSkipsInactive) {
  GameObject* a = GameObject::create("a");
  a->setTag("MainCamera");
  EXPECT_EQ(GameObject::findWithTag("MainCamera"), a);
  a->setActive(false);
  EXPECT_EQ(GameObject::findWithTag("MainCamera"), nullptr);
}

TEST_F(CoreFixture, SceneLoadKeepsPersistentObjects) {
  // -1 is no scene's index, so it shows whether the event has fired.
  int loadedIndex = -1;
  engine.scenes().sceneLoaded.subscribe([&](int i) { loadedIndex = i; });
  engine.scenes().registerScene(0, "menu", [](Scene&) { GameObject::create("menuThing"); });
  engine.scenes().registerScene(1, "game", [](Scene&) { GameObject::create("gameThing"); });
  // Swaps the scene within the call, unlike loadScene() below.
  engine.scenes().loadSceneNow(0);
  EXPECT_EQ(loadedIndex, 0);
  GameObject* keeper = GameObject::create("keeper");
  keeper->addComponent<Probe>("k");
  GameObject::dontDestroyOnLoad(keeper);
  // Held as a Ref to see the object disappear with its scene.
  Ref<GameObject> menuThing(GameObject::find("menuThing"));
  ASSERT_TRUE(menuThing);
  engine.scenes().loadScene(1);
  EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);  // replaced only at the end of the frame
  step();
  EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(loadedIndex, 1);
  EXPECT_FALSE(menuThing);
  EXPECT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_NE(GameObject::find("gameThing"), nullptr);
  step();
  // The keeper is not merely still findable: it goes on getting updates in the new scene.
  EXPECT_EQ(trace.back(), "k.lateUpdate");
}

TEST_F(CoreFixture, AsyncLoadWaitsForActivation) {
  engine.scenes().registerScene(1, "game", [](Scene&) {});
  auto op = engine.scenes().loadSceneAsync(1);
  // Set before the first step, so the load can't finish by itself.
  op->allowSceneActivation = false;
  step(3);
  // With activation held back, progress stops at 0.9 and isDone stays false for as long as frames
  // go by.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = true;
  step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

TEST_F(CoreFixture, TemplatesKeepNameAndLocalPlacement) {
  engine.templates().add("crate", [](GameObject& root) {
    root.transform().setLocalPosition({0, 1, 2});
    GameObject::create("lid", &root.transform());
  });
  GameObject* parent = GameObject::create("parent", glm::vec3(10, 0, 0));
  GameObject* a = engine.templates().instantiate("crate", &parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "crate");
  // The template's local (0, 1, 2) is kept under a parent at (10, 0, 0), giving (10, 1, 2).
  EXPECT_EQ(a->transform().position(), glm::vec3(10, 1, 2));
  EXPECT_NE(a->transform().find("lid"), nullptr);
  // Given a position, the copy takes it in place of the template's own: (5, 5, 5), not (5, 6, 7).
  // glm::quat takes w first, so this is no rotation.
  GameObject* b = engine.templates().instantiate("crate", glm::vec3(5, 5, 5), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(b->transform().position(), glm::vec3(5, 5, 5));
  LogCapture log;
  EXPECT_EQ(engine.templates().instantiate("nothing"), nullptr);
  EXPECT_TRUE(log.contains("Templates: no template named nothing"));
}

TEST_F(CoreFixture, ApplicationPauseReachesLiveComponents) {
  struct Listener : Component {
    std::vector<bool> seen;
    void onApplicationPause(bool p) override { seen.push_back(p); }
  };
  Listener& l = GameObject::create("l")->addComponent<Listener>();
  // No frame has run, so the call reaches components directly, even ones that have not started.
  engine.sendApplicationPause(true);
  engine.sendApplicationPause(false);
  EXPECT_EQ(l.seen, (std::vector<bool>{true, false}));
}

}  // namespace
