/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace tw {
namespace {
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> n = [] {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

void Layers::define(int index, std::string_view name) {
  if (index < 0 || index >= kCount) {
    Log::error("Layers: index out of range ", index, " for ", name);
    return;
  }
  names()[index] = std::string(name);
}

int Layers::nameToLayer(std::string_view name) {
  auto& n = names();
  // If two layers share a name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int index) {
  static const std::string empty;
  return index >= 0 && index < kCount ? names()[index] : empty;
}

LayerMask Layers::mask(std::initializer_list<std::string_view> list) {
  LayerMask m = 0;
  // An unknown name gives -1, which bit() turns into 0, so it adds nothing to the mask. "Default"
  // and "Water" give 1 | 16 = 17.
  for (std::string_view name : list) m |= bit(nameToLayer(name));
  return m;
}

}  // namespace tw
