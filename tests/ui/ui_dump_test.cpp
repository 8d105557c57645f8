#include <gtest/gtest.h>

#include <fstream>

#include "platform/automation/ui_dump.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

const nlohmann::json* Element(const nlohmann::json& dump, const std::string& path) {
  for (const auto& e : dump["elements"])
    if (e["path"] == path) return &e;
  return nullptr;
}

TEST(UiDump, ListsWhatIsDrawnWithTopLeftPixelRectangles) {
  UIScreen s([](Engine& e, Transform& canvas) {
    MakeButton(e, "Ok", &canvas, {0, 0}, {200, 100});
    RectTransform& label = MakeRect(e, "Label", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1},
                                                         .position = {10, -20}, .size = {300, 60}});
    auto* text = label.gameObject()->addComponent<Text>();
    text->setText("Hello");
    text->setFontSize(40);
    RectTransform& hidden = MakeRect(e, "Hidden", &canvas);
    hidden.gameObject()->addComponent<Image>();
    hidden.gameObject()->setActive(false);
    RectTransform& clear = MakeRect(e, "Clear", &canvas, {.position = {300, 600}});
    clear.gameObject()->addComponent<Image>()->setAlpha(0);
  });
  const nlohmann::json dump = DumpInterface(s.t.engine());
  EXPECT_EQ(dump["screen"]["width"], 1080);
  EXPECT_EQ(dump["screen"]["orientation"], "portrait");

  const nlohmann::json* ok = Element(dump, "Canvas/Ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["kind"], "Button");
  EXPECT_EQ((*ok)["canvas"], "Canvas");
  EXPECT_EQ((*ok)["clickable"], true);
  EXPECT_FLOAT_EQ((*ok)["rect"]["x"].get<float>(), 440);
  EXPECT_FLOAT_EQ((*ok)["rect"]["y"].get<float>(), 910);
  EXPECT_FLOAT_EQ((*ok)["rect"]["width"].get<float>(), 200);

  const nlohmann::json* label = Element(dump, "Canvas/Label");
  ASSERT_TRUE(label);
  EXPECT_EQ((*label)["kind"], "Text");
  EXPECT_EQ((*label)["text"], "Hello");
  EXPECT_EQ((*label)["fontSize"], 40);
  EXPECT_FLOAT_EQ((*label)["rect"]["x"].get<float>(), 10);
  EXPECT_FLOAT_EQ((*label)["rect"]["y"].get<float>(), 20);
  EXPECT_GT((*label)["preferredWidth"].get<float>(), 0);
  EXPECT_EQ((*label)["fits"], true);
  EXPECT_EQ((*label)["clickable"], false);

  EXPECT_FALSE(Element(dump, "Canvas/Hidden")) << "inactive objects are not shown";
  EXPECT_FALSE(Element(dump, "Canvas/Clear")) << "fully transparent graphics are not shown";
}

TEST(UiDump, TextSizesAndRectanglesAreWindowPixelsWhateverTheLayersScale) {
  // A 540 × 960 window on a 1080 × 1920 design at 150 %: 0.75 pixels per unit.
  UIScreen s(
      [](Engine& e, Transform& canvas) {
        RectTransform& label = MakeRect(e, "Label", &canvas, {.size = {400, 80}});
        auto* text = label.gameObject()->addComponent<Text>();
        text->setText("Hello");
        text->setFontSize(40);
        RectTransform& big = MakeRect(e, "Big", &canvas, {.position = {0, 200}, .size = {400, 80}});
        big.transform().setLocalScale({2, 2, 1});  // a label enlarged by its own transform
        auto* bigText = big.gameObject()->addComponent<Text>();
        bigText->setText("Big");
        bigText->setFontSize(20);
      },
      {540, 960}, {1080, 1920});
  s.ui->setInterfaceScale(1.5f);
  const nlohmann::json dump = DumpInterface(s.t.engine());
  const nlohmann::json* label = Element(dump, "Canvas/Label");
  ASSERT_TRUE(label);
  EXPECT_FLOAT_EQ((*label)["fontPx"].get<float>(), 30);
  EXPECT_FLOAT_EQ((*label)["rect"]["width"].get<float>(), 300);
  EXPECT_FLOAT_EQ((*label)["rect"]["height"].get<float>(), 60);
  const nlohmann::json* big = Element(dump, "Canvas/Big");
  ASSERT_TRUE(big);
  EXPECT_FLOAT_EQ((*big)["fontPx"].get<float>(), 30);
}

TEST(UiDump, AScrollingLayerShowsThePartOnScreenAndReportsWhatNoScrollReaches) {
  // 1080 × 1920 pixels at 150 %: 720 × 1280 units on screen, the layer 720 × 1920 tall.
  UIScreen s([](Engine& e, Transform& canvas) {
    MakeButton(e, "Top", &canvas, {0, 800}, {300, 100});
    MakeButton(e, "Edge", &canvas, {0, -320}, {300, 200});   // half below the screen's edge
    MakeButton(e, "Below", &canvas, {0, -800}, {300, 100});  // reached by scrolling down
    MakeButton(e, "Beyond", &canvas, {500, 800}, {300, 100});  // past the layer's side
  });
  s.canvas->setScrollsWhenLarger(true);
  s.canvas->setMinimumLayoutSize({720, 1920});
  s.ui->setInterfaceScale(1.5f);
  const nlohmann::json dump = DumpInterface(s.t.engine());
  const nlohmann::json* top = Element(dump, "Canvas/Top");
  ASSERT_TRUE(top);
  EXPECT_EQ((*top)["clipped"], false);
  const nlohmann::json* edge = Element(dump, "Canvas/Edge");
  ASSERT_TRUE(edge);
  EXPECT_EQ((*edge)["clipped"], true);
  EXPECT_FLOAT_EQ((*edge)["rect"]["y"].get<float>() + (*edge)["rect"]["height"].get<float>(), 1920);
  EXPECT_FALSE(Element(dump, "Canvas/Below")) << "off the screen, inside the layer: not shown now";
  const nlohmann::json* beyond = Element(dump, "Canvas/Beyond");
  ASSERT_TRUE(beyond) << "beyond the layer: reported whole";
  EXPECT_EQ((*beyond)["clipped"], false);
  EXPECT_GT((*beyond)["rect"]["x"].get<float>() + (*beyond)["rect"]["width"].get<float>(), 1080);
}

TEST(UiDump, ListsPressableElementsWhoseOwnGraphicIsClear) {
  UIScreen s([](Engine& e, Transform& canvas) {
    MakeButton(e, "Tab", &canvas, {0, 0}).targetGraphic()->setAlpha(0);
    MakeButton(e, "Off", &canvas, {0, 300}).setInteractable(false);
    e.find("Off")->getComponent<Image>()->setAlpha(0);
    RectTransform& faded = MakeRect(e, "Faded", &canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    faded.gameObject()->addComponent<CanvasGroup>()->setAlpha(0);
    MakeButton(e, "Hidden", &faded.transform(), {0, -300}).targetGraphic()->setAlpha(0);
    MakeButton(e, "Shown", &canvas, {0, 600});
  });
  const nlohmann::json dump = DumpInterface(s.t.engine());
  const nlohmann::json* tab = Element(dump, "Canvas/Tab");
  ASSERT_TRUE(tab) << "a clear button still takes presses";
  EXPECT_EQ((*tab)["pressable"], true);
  EXPECT_EQ((*tab)["clickable"], true);
  EXPECT_EQ((*tab)["alpha"], 0);
  EXPECT_FALSE(Element(dump, "Canvas/Off")) << "a clear button that cannot be pressed is nothing";
  EXPECT_FALSE(Element(dump, "Canvas/Faded/Hidden")) << "a faded-out branch is not shown";
  const nlohmann::json* shown = Element(dump, "Canvas/Shown");
  ASSERT_TRUE(shown);
  EXPECT_EQ((*shown)["pressable"], true);
}

TEST(UiDump, AButtonUnderAnotherGraphicOrDisabledIsNotClickable) {
  UIScreen s([](Engine& e, Transform& canvas) {
    MakeButton(e, "Covered", &canvas, {0, 0});
    RectTransform& cover = MakeRect(e, "Cover", &canvas, {.size = {400, 400}});
    cover.gameObject()->addComponent<Image>();
    MakeButton(e, "Off", &canvas, {0, 500}).setInteractable(false);
  });
  const nlohmann::json dump = DumpInterface(s.t.engine());
  EXPECT_EQ((*Element(dump, "Canvas/Covered"))["clickable"], false);
  EXPECT_EQ((*Element(dump, "Canvas/Off"))["clickable"], false);
}

TEST(UiDump, TextThatOverflowsItsRectangleDoesNotFit) {
  UIScreen s([](Engine& e, Transform& canvas) {
    auto* text = MakeRect(e, "Long", &canvas, {.size = {100, 40}}).gameObject()->addComponent<Text>();
    text->setText("A sentence far too long for this box");
    text->setFontSize(30);
    text->setHorizontalOverflow(HorizontalWrapMode::Overflow);
  });
  EXPECT_EQ((*Element(DumpInterface(s.t.engine()), "Canvas/Long"))["fits"], false);
}

TEST(UiDump, MasksHideAndClipWhatLiesOutsideThem) {
  UIScreen s([](Engine& e, Transform& canvas) {
    RectTransform& view = MakeRect(e, "View", &canvas, {.size = {200, 200}});
    view.gameObject()->addComponent<RectMask2D>();
    MakeRect(e, "Half", &view.transform(), {.position = {100, 0}, .size = {200, 100}})
        .gameObject()
        ->addComponent<Image>();
    MakeRect(e, "Gone", &view.transform(), {.position = {0, 400}}).gameObject()->addComponent<Image>();
  });
  const nlohmann::json dump = DumpInterface(s.t.engine());
  const nlohmann::json* half = Element(dump, "Canvas/View/Half");
  ASSERT_TRUE(half);
  EXPECT_FLOAT_EQ((*half)["rect"]["x"].get<float>(), 540);
  EXPECT_FLOAT_EQ((*half)["rect"]["width"].get<float>(), 100);
  EXPECT_FALSE(Element(dump, "Canvas/View/Gone"));
}

TEST(UiDump, SectionsComeFromTheSource) {
  UIScreen s({});
  UiInspector::of(s.t.engine()).setSectionSource([](std::vector<std::string>& out) { out.push_back("Main"); });
  EXPECT_EQ(DumpInterface(s.t.engine())["sections"], nlohmann::json::array({"Main"}));
  UiInspector::of(s.t.engine()).setSectionSource({});
  EXPECT_TRUE(DumpInterface(s.t.engine())["sections"].empty());
}

TEST(UiDump, WritesTheFileOrSaysWhyNot) {
  UIScreen s({});
  velmora::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteUiDump(s.t.engine(), dir.path() / "ui.json", &error)) << error;
  std::ifstream in(dir.path() / "ui.json");
  EXPECT_EQ(nlohmann::json::parse(in)["screen"]["height"], 1920);
  EXPECT_FALSE(WriteUiDump(s.t.engine(), dir.path() / "missing" / "ui.json", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

TEST(UiDump, MarksTheFocusedElementAndWhereItsRingIs) {
  UIScreen s([](Engine& e, Transform& canvas) {
    MakeButton(e, "First", &canvas, {0, 300}, {200, 100});
    MakeButton(e, "Second", &canvas, {0, 0}, {200, 100}).setFirstFocus(true);
  });
  auto focusedPaths = [](const nlohmann::json& dump) {
    std::string out;
    for (const auto& e : dump["elements"])
      if (e.value("focused", false)) out += e["path"].get<std::string>() + ";";
    return out;
  };
  s.t.step();  // the scene came in after the first frame's interface pass
  nlohmann::json dump = DumpInterface(s.t.engine());
  EXPECT_EQ(focusedPaths(dump), "Canvas/Second;") << "where the screen starts the focus";
  EXPECT_FALSE(dump.contains("focusRing")) << "no ring before a key";
  s.input().keyDown(Key::Up);
  s.t.step();
  s.input().keyUp(Key::Up);
  s.t.step(30);
  dump = DumpInterface(s.t.engine());
  EXPECT_EQ(focusedPaths(dump), "Canvas/Second;") << "the first key shows the focus, it does not move it";
  s.input().keyDown(Key::Up);
  s.t.step();
  s.input().keyUp(Key::Up);
  s.t.step(30);
  dump = DumpInterface(s.t.engine());
  EXPECT_EQ(focusedPaths(dump), "Canvas/First;");
  ASSERT_TRUE(dump.contains("focusRing"));
  const nlohmann::json* first = Element(dump, "Canvas/First");
  ASSERT_TRUE(first);
  EXPECT_EQ(dump["focusRing"], (*first)["rect"]) << "the ring around it, in the dump's top-left pixels";
}

}  // namespace
