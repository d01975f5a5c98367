/*
 * Checks that a material's named floats fall back to a default until set, that one of them scales
 * the emission, and that a clone carries its values over yet stays independent.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using namespace tw;

TEST(MaterialTest, FloatsEmissionAndCopies) {
  Material m(glm::vec4(1, 0.5f, 0, 1));
  EXPECT_FALSE(m.hasFloat("_EmissionFactor"));
  EXPECT_EQ(m.getFloat("_EmissionFactor"), 0.0f);
  EXPECT_EQ(m.getFloat("_EmissionFactor", 3.0f), 3.0f);
  m.emission = {1, 0.5f, 0};
  // Unset, the emission shows as authored; the factor scales it (0 turns the glow off).
  EXPECT_EQ(m.emissionTerm(), glm::vec3(1, 0.5f, 0));
  m.setFloat("_EmissionFactor", 0.0f);
  EXPECT_EQ(m.emissionTerm(), glm::vec3(0));
  m.setFloat("_EmissionFactor", 2.0f);
  EXPECT_EQ(m.emissionTerm(), glm::vec3(2, 1, 0));
  // Both earlier sets used the same name, so the second replaced the first.
  EXPECT_EQ(m.floats().size(), 1u);

  auto copy = m.clone();
  EXPECT_NE(copy->id(), m.id());
  EXPECT_EQ(copy->baseColor, m.baseColor);
  EXPECT_EQ(copy->getFloat("_EmissionFactor"), 2.0f);
  copy->setFloat("_EmissionFactor", 5.0f);
  EXPECT_EQ(m.getFloat("_EmissionFactor"), 2.0f);
}
