/*
 * Saves small generated vehicle lists as JSON, loads such files over a configured list and checks
 * which values win. Loading merges into the array it is given: unlock state, candy cost and price
 * come from the file, matched by position, while the list length and the model names stay as
 * configured. Each test makes its GameHarness before it touches the data directory, and a file is
 * written either by the store or as raw text. The last two tests turn to loadVehicleCatalogue()
 * and the authored list, whose order the stored positions depend on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "src/garage/SerializableVehicleSelectItem.h"
#include "src/garage/VehicleSelectStatusToJSON.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;

namespace {

// Entry i costs 100 * i candies and 0.5 * i, so entry 2 stands at 200 and 1.0; only entry 0 starts
// unlocked. Costs differ by position, which lets a test notice an entry merged into the wrong
// place.
SerializableVehicleSelectItemArray catalogue(int n) {
  SerializableVehicleSelectItemArray a;
  for (int i = 0; i < n; ++i)
    a.vehiclesToUnlockPrefabs.push_back({"vehicle_" + std::to_string(i), "menu_" + std::to_string(i), 100 * i,
                                         0.5f * static_cast<float>(i), i == 0});
  return a;
}

// The stream is a temporary that closes at the end of the statement, so the text has been written
// out when this returns and can be loaded at once.
void writeFile(const std::string& text) {
  std::ofstream(tw::Paths::dataDir() + "/vehicle_select_json", std::ios::binary) << text;
}

TEST(Catalogue, SavedFileHasTheExactTextAndKeyOrder) {
  GameHarness h;
  SerializableVehicleSelectItemArray a = catalogue(2);
  // Entry 0 shows a whole price, written as 0.0, and entry 1 a fractional one.
  a.vehiclesToUnlockPrefabs[1].price = 1.5f;
  VehicleSelectStatusToJSON store;
  store.saveCurrentVehicleArrayToJSON(a);
  const std::string path = tw::Paths::dataDir() + "/vehicle_select_json";
  EXPECT_EQ(*tw::Files::readText(path),
            "{\"vehiclesToUnlockPrefabs\":["
            "{\"prefabVehicleOriginal\":{\"template\":\"vehicle_0\"},\"prefabVehicleMenu\":{\"template\":\"menu_0\"},"
            "\"candyToUnlock\":0,\"price\":0.0,\"hasUnlocked\":true},"
            "{\"prefabVehicleOriginal\":{\"template\":\"vehicle_1\"},\"prefabVehicleMenu\":{\"template\":\"menu_1\"},"
            "\"candyToUnlock\":100,\"price\":1.5,\"hasUnlocked\":false}]}");
  EXPECT_TRUE(h.log().contains("Saved vehicle select status to JSON " + path));
}

TEST(Catalogue, PricesAreWrittenInTheirShortestForm) {
  GameHarness h;
  SerializableVehicleSelectItemArray a = catalogue(1);
  for (float price : {0.1f, 0.99f, 4.99f, 1234.5f}) {
    a.vehiclesToUnlockPrefabs[0].price = price;
    ASSERT_TRUE(VehicleSelectStatusToJSON().saveCurrentVehicleArrayToJSON(a));
    const std::string text = *tw::Files::readText(tw::Paths::dataDir() + "/vehicle_select_json");
    // A default stream prints up to six significant digits, enough for these four prices. The
    // closing comma is part of the search, so 0.1 written as 0.10000000149 would not match.
    std::ostringstream want;
    want << "\"price\":" << price << ",";
    EXPECT_NE(text.find(want.str()), std::string::npos) << text;
    // and it reads back to the same float
    SerializableVehicleSelectItemArray back = catalogue(1);
    VehicleSelectStatusToJSON().loadCurrentAchievementArrayFromJSON(back);
    // Compared exactly, with no tolerance. The fresh list starts at price 0, so the value can only
    // have come from the file.
    EXPECT_EQ(back.vehiclesToUnlockPrefabs[0].price, price);
  }
}

TEST(Catalogue, AStoredPriceNobodyCouldHaveSetIsRefusedAtTheMerge) {
  // The numbers are held as text so they enter the JSON exactly as typed. Each field is judged
  // alone: with 300 and -1 the 300 is taken and the price stays at 0.5.
  struct Case {
    const char* candies;
    const char* price;
    int wantCandies;
    float wantPrice;
  };
  // Entry 1 is configured at 100 candies and 0.5.
  for (const Case c : {Case{"-5", "0.5", 100, 0.5f}, Case{"2000000000", "0.5", 100, 0.5f}, Case{"300", "-1", 300, 0.5f},
                       Case{"300", "1e30", 300, 0.5f}, Case{"500", "2.5", 500, 2.5f}}) {
    GameHarness h;
    writeFile(std::string(R"({"vehiclesToUnlockPrefabs":[{"hasUnlocked":true},{"candyToUnlock":)") + c.candies +
              R"(,"price":)" + c.price + R"(,"hasUnlocked":false}]})");
    SerializableVehicleSelectItemArray a = catalogue(2);
    VehicleSelectStatusToJSON().loadCurrentAchievementArrayFromJSON(a);
    EXPECT_EQ(a.vehiclesToUnlockPrefabs[1].candyToUnlock, c.wantCandies) << c.candies;
    EXPECT_FLOAT_EQ(a.vehiclesToUnlockPrefabs[1].price, c.wantPrice) << c.price;
    // 500 appears only in the case with nothing to refuse, so it doubles as the sign that no
    // refusal may be logged.
    EXPECT_EQ(h.log().containsSubstring("refused"), c.wantCandies != 500) << c.candies << " " << c.price;
  }
}

TEST(Catalogue, NoFileLeavesTheConfigurationAndStillLogsThePath) {
  GameHarness h;
  SerializableVehicleSelectItemArray a = catalogue(3);
  VehicleSelectStatusToJSON().loadCurrentAchievementArrayFromJSON(a);
  EXPECT_EQ(a.vehiclesToUnlockPrefabs[2].candyToUnlock, 200);
  EXPECT_TRUE(a.vehiclesToUnlockPrefabs[0].hasUnlocked);
  EXPECT_FALSE(a.vehiclesToUnlockPrefabs[1].hasUnlocked);
  EXPECT_TRUE(h.log().contains("Load vehicle select array data from " + tw::Paths::dataDir() + "/vehicle_select_json"));
}

TEST(Catalogue, MergeCopiesTheStoredProgressAsFarAsBothReach) {
  // With 3 stored and 5 configured, entries 0 to 2 take 500 and 9.0 while entry 3 keeps 300 and
  // 1.5. With 5 stored and 3 configured the two surplus entries are dropped and the list does not
  // grow.
  struct Case {
    int stored;
    int configured;
  };
  for (const Case c : {Case{3, 5}, Case{5, 3}, Case{5, 5}}) {
    GameHarness h;
    SerializableVehicleSelectItemArray saved = catalogue(c.stored);
    for (auto& e : saved.vehiclesToUnlockPrefabs) {
      e.hasUnlocked = true;
      e.candyToUnlock = 500;
      e.price = 9.0f;
      e.prefabVehicleOriginal = "stored_model";
    }
    VehicleSelectStatusToJSON store;
    store.saveCurrentVehicleArrayToJSON(saved);

    SerializableVehicleSelectItemArray live = catalogue(c.configured);
    store.loadCurrentAchievementArrayFromJSON(live);
    ASSERT_EQ(static_cast<int>(live.vehiclesToUnlockPrefabs.size()), c.configured);
    for (int i = 0; i < c.configured; ++i) {
      const auto& e = live.vehiclesToUnlockPrefabs[static_cast<size_t>(i)];
      const bool covered = i < c.stored;
      EXPECT_EQ(e.hasUnlocked, covered || i == 0) << c.stored << "/" << c.configured << " entry " << i;
      EXPECT_EQ(e.candyToUnlock, covered ? 500 : 100 * i);
      EXPECT_FLOAT_EQ(e.price, covered ? 9.0f : 0.5f * static_cast<float>(i));
      // Model references are configuration: the file never changes them.
      EXPECT_EQ(e.prefabVehicleOriginal, "vehicle_" + std::to_string(i));
    }
  }
}

TEST(Catalogue, DamagedFilesLeaveTheConfiguredValuesStanding) {
  const std::vector<std::string> files = {
      "",
      "{\"vehiclesToUnlockPrefabs\":[{\"hasUnlo",
      "[1,2,3]",
      "{\"other\":[]}",
      "{\"vehiclesToUnlockPrefabs\":{\"hasUnlocked\":true}}",
      // Entries of the wrong shape or with wrong types keep what the configuration says.
      "{\"vehiclesToUnlockPrefabs\":[7,{\"hasUnlocked\":\"yes\",\"candyToUnlock\":\"many\",\"price\":null}]}",
  };
  for (const std::string& text : files) {
    GameHarness h;
    writeFile(text);
    SerializableVehicleSelectItemArray a = catalogue(2);
    VehicleSelectStatusToJSON().loadCurrentAchievementArrayFromJSON(a);
    // Entry 0 starts unlocked and entry 1 locked, so a flag wrongly cleared and one wrongly set
    // would both show.
    EXPECT_TRUE(a.vehiclesToUnlockPrefabs[0].hasUnlocked) << text;
    EXPECT_FALSE(a.vehiclesToUnlockPrefabs[1].hasUnlocked) << text;
    EXPECT_EQ(a.vehiclesToUnlockPrefabs[1].candyToUnlock, 100) << text;
    EXPECT_FLOAT_EQ(a.vehiclesToUnlockPrefabs[1].price, 0.5f) << text;
    EXPECT_TRUE(h.log().containsSubstring("Load vehicle select array data from ")) << text;
  }
}

TEST(Catalogue, TheAuthoredCatalogueIsTheUnlockedRunnerThenTheFiveVehiclesLockedAndPriced) {
  GameHarness h;
  h.registerGame();
  auto a = loadVehicleCatalogue(tw::Paths::assetPath("data/vehicles.json"));
  ASSERT_TRUE(a.has_value());
  // Stored files and the stored selection go by position: this order never changes.
  const std::vector<std::string> order = {"runner", "one_wheel", "scooter", "skateboard", "aeroplane", "car"};
  // Asserted before the loop, which indexes the catalogue by the expected order and would run past
  // the end of a shorter list.
  ASSERT_EQ(a->vehiclesToUnlockPrefabs.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const auto& e = a->vehiclesToUnlockPrefabs[i];
    EXPECT_EQ(e.prefabVehicleOriginal, order[i]);
    EXPECT_EQ(e.prefabVehicleMenu, order[i] + "_menu");
    EXPECT_EQ(e.hasUnlocked, i == 0) << i;
    EXPECT_EQ(e.candyToUnlock > 0, i > 0) << i;
    EXPECT_TRUE(h.engine().templates().has(e.prefabVehicleOriginal)) << i;
    EXPECT_TRUE(h.engine().templates().has(e.prefabVehicleMenu)) << i;
  }
}

// A missing file yields an empty optional rather than an empty list, so a caller can tell the two
// apart.
TEST(Catalogue, AMissingAuthoredCatalogueGivesNothingAndALogLine) {
  GameHarness h;
  EXPECT_FALSE(loadVehicleCatalogue(tw::Paths::dataDir() + "/nope.json").has_value());
  EXPECT_FALSE(h.log().lines().empty());
}

}  // namespace
