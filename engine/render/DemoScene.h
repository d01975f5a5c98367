#pragma once
// A small road scene that shows off the renderer: a three-lane road running along +z into the
// fog, crates, a runner with a blob shadow, a dust emitter and a floating label. The window
// shows it while no game scenes are registered; the screenshot test draws it.

namespace tw {

class GameObject;

struct DemoScene {
  // Builds into the scene being built (or the active one) and returns the runner object.
  static GameObject* build();
};

}  // namespace tw
