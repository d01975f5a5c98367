#pragma once
// The table that turns a clip event's function name into calls on components. A class
// registers the operations its clips may call:
//   AnimationEvents::add<CharacterAnimationEventListner>("onJumpAnimationEventEnd",
//                                                       &CharacterAnimationEventListner::onJumpAnimationEventEnd);
// and an event of that name calls the method on every such component of the animator's object.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/GameObject.h"

namespace tw {

class AnimationEvents {
 public:
  template <class T>
  static void add(std::string name, void (T::*method)()) {
    addHandler(std::move(name), typeid(T), [method](Component& c) {
      auto* t = dynamic_cast<T*>(&c);
      if (t) (t->*method)();
      return t != nullptr;
    });
  }
  // Calls the named operation on the live components of target that registered it; returns
  // how many were called. A name nobody receives logs once.
  static int send(GameObject& target, std::string_view name);
  static bool has(std::string_view name);

 private:
  using Handler = std::function<bool(Component&)>;
  static void addHandler(std::string name, std::type_index type, Handler handler);
};

}  // namespace tw
