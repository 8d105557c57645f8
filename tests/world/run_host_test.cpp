// The world reaches the run only through RunHost: a stand-in host receives what the pickups
// report, and a destroyed host is never reached.
#include <gtest/gtest.h>

#include <vector>

#include "data/block.h"
#include "data/color_palette_group.h"
#include "data/player_data.h"
#include "data/theme.h"
#include "support/test_engine.h"
#include "world/bundle_collectible.h"
#include "world/run_host.h"

namespace velmora::test {
namespace {

using platform::Engine;
using platform::SceneObject;

class StandInHost : public platform::Component, public RunHost {
 public:
  std::vector<std::pair<CollectibleTypes, int>> bundles;

  void Awake() override { RunHost::Register(this); }

  bool IsRunGoing() const override { return true; }
  SceneObject* Avatar() const override { return nullptr; }
  const PlayerData& Record() const override { return record_; }
  const Theme& CurrentTheme() const override { return theme_; }
  const Block& CurrentBlockType() const override { return block_; }
  const ColorPaletteGroup& CurrentColorPaletteGroup() const override { return palettes_; }
  platform::Camera* MainCamera() const override { return nullptr; }
  platform::PostProcessVolume* Volume() const override { return nullptr; }
  void PauseGame(SceneObject*) override {}
  void AddBundles(CollectibleTypes type, int bundle) override { bundles.emplace_back(type, bundle); }
  void CollectiblePowerup(CollectibleTypes) override {}

 private:
  PlayerData record_;
  Theme theme_;
  Block block_;
  ColorPaletteGroup palettes_;
};

TEST(RunHost, PickupsReportToTheRegisteredHostAndNeverToADestroyedOne) {
  StandInHost* host = nullptr;
  TestEngine t([&](Engine& e) { host = e.createObject("host")->addComponent<StandInHost>(); });
  t.step();
  ASSERT_EQ(RunHost::Current(), host);

  SceneObject* pickup = t->createObject("keys");
  auto* bundle = pickup->addComponent<BundleCollectible>();
  bundle->bundleType = CollectibleTypes::KeysBundle;
  bundle->currencyValue = 3;
  t.step();
  bundle->PickUp();
  t.step();
  ASSERT_EQ(host->bundles.size(), 1u);
  EXPECT_EQ(host->bundles[0], std::make_pair(CollectibleTypes::KeysBundle, 3));

  // The host goes (a scene reload between runs): a late pickup finds nobody, and nothing dangles.
  platform::Destroy(host->gameObject());
  t.step();
  EXPECT_EQ(RunHost::Current(), nullptr);
  SceneObject* late = t->createObject("coins");
  late->addComponent<BundleCollectible>()->currencyValue = 5;
  t.step();
  late->getComponent<BundleCollectible>()->PickUp();
  t.step();
}

TEST(RunHost, AHostReferenceReadsAsAbsentOnceItsComponentIsDestroyed) {
  StandInHost* host = nullptr;
  TestEngine t([&](Engine& e) { host = e.createObject("host")->addComponent<StandInHost>(); });
  t.step();
  HostRef<RunHost> ref(static_cast<RunHost*>(host));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref.get(), static_cast<RunHost*>(host));
  platform::Destroy(host->gameObject());
  t.step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace velmora::test
