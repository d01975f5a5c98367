#include "engine/animation/AnimationEvents.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace tw {

namespace {

struct Entry {
  std::type_index type;
  std::function<bool(Component&)> handler;
};

std::map<std::string, std::vector<Entry>, std::less<>>& table() {
  static std::map<std::string, std::vector<Entry>, std::less<>> t;
  return t;
}

}  // namespace

void AnimationEvents::addHandler(std::string name, std::type_index type, Handler handler) {
  auto& entries = table()[std::move(name)];
  for (Entry& e : entries)
    if (e.type == type) {
      e.handler = std::move(handler);  // registering twice keeps one handler
      return;
    }
  entries.push_back({type, std::move(handler)});
}

bool AnimationEvents::has(std::string_view name) { return table().find(name) != table().end(); }

int AnimationEvents::send(GameObject& target, std::string_view name) {
  int called = 0;
  auto it = table().find(name);
  if (it != table().end()) {
    // A handler may add or destroy components, so walk a snapshot of weak references.
    std::vector<Ref<Component>> components;
    for (const auto& c : target.components()) components.emplace_back(c.get());
    const std::vector<Entry> entries = it->second;
    for (const Ref<Component>& ref : components) {
      Component* c = ref.get();
      if (!c || c->isGoingAway()) continue;
      for (const Entry& e : entries)
        if (e.handler(*c)) {
          ++called;
          break;  // one call per component, even if a base class registered too
        }
    }
  }
  if (!called) {
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
      Log::warning("Animation event '", name, "' on ", target.name(), " has no receiver");
  }
  return called;
}

}  // namespace tw
