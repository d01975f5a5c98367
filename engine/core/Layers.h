#pragma once
// Named layers (0..31) and masks built from their names.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tw {

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

class Layers {
 public:
  static constexpr int kCount = 32;
  // Gives a layer index its name; "Default" is layer 0 from the start.
  static void define(int index, std::string_view name);
  // -1 when no layer has that name.
  static int nameToLayer(std::string_view name);
  static const std::string& layerToName(int index);
  static LayerMask mask(std::initializer_list<std::string_view> names);
  static LayerMask bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
};

}  // namespace tw
