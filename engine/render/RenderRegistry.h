#pragma once
// The live (enabled, in an active object) components of one render type, for the renderer to walk
// without searching scenes. Components add themselves in onEnable and remove themselves in
// onDisable; removal swaps with the last entry, so each costs O(1) even when a scene of
// thousands of objects unloads.

#include <vector>

namespace tw {

template <class T>
class RenderRegistry {
 public:
  static const std::vector<T*>& all() { return items(); }

  // slot is the component's own index field, -1 while not registered.
  static void add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items().size());
    items().push_back(item);
  }
  static void remove(int& slot) {
    if (slot < 0) return;
    auto& v = items();
    T* last = v.back();
    v[static_cast<size_t>(slot)] = last;
    last->registrySlot() = slot;
    v.pop_back();
    slot = -1;
  }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> v;
    return v;
  }
};

}  // namespace tw
