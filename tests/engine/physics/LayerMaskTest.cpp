/*
 * Checks the mapping between layer numbers, layer names and bit masks, where layer n is bit n,
 * including names and numbers that do not exist. The name table is reached through static methods,
 * so a name set by one test can be seen by others in the same process.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

using engine::LayerMask;

TEST(LayerMask, BuiltInNamesMapBothWays) {
  struct Case {
    int layer;
    const char* name;
  };
  const Case cases[] = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("ui"), -1);  // names are exact
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);    // unnamed layers are not ""
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
}

TEST(LayerMask, MasksAndTheDefaultRaycastLayers) {
  // Bits 5 and 4 give 32 + 16 = 48; the unknown name adds no bit and does not spoil the rest.
  EXPECT_EQ(LayerMask::GetMask({"UI", "Water", "no such layer"}), (1 << 5) | (1 << 4));
  // Layer 2 is "Ignore Raycast", which default raycasts leave out, while the first and last layers
  // are in.
  EXPECT_FALSE(LayerMask(engine::Physics::DefaultRaycastLayers).Contains(2));
  EXPECT_TRUE(LayerMask(engine::Physics::DefaultRaycastLayers).Contains(31));
  EXPECT_TRUE(LayerMask(engine::Physics::DefaultRaycastLayers).Contains(0));
  // -1 has all 32 bits set, yet 32 is no layer. The range must be tested before shifting, since
  // shifting a 32-bit value by 32 is undefined.
  EXPECT_FALSE(LayerMask(-1).Contains(32));
}

TEST(LayerMask, OnlyProjectLayersCanBeNamed) {
  EXPECT_FALSE(LayerMask::SetLayerName(5, "Paint"));
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Paintable"));
  EXPECT_EQ(LayerMask::NameToLayer("Paintable"), 9);
  EXPECT_EQ(LayerMask::GetMask({"Paintable"}), 1 << 9);
  LayerMask::SetLayerName(9, "");
}
