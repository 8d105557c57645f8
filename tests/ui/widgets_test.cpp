// Sliders, fills and screens described in templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/templates.h"
#include "ui_fixture.h"

using namespace platform;
using namespace uitest;

namespace {

TEST(Slider, TheFillSpansTheValueAlongItsDirection) {
  struct Case {
    const char* name;
    SliderDirection direction;
    bool wholeNumbers;
    bool filledImage;
    float value;
    int axis;
    float from, to;       // the fill's anchors along the axis
    float fillAmount;     // of a Filled image
  };
  using D = SliderDirection;
  const Case cases[] = {
      {"left to right", D::LeftToRight, false, false, 2.5f, 0, 0, 0.25f, 1},
      {"right to left", D::RightToLeft, false, false, 2.5f, 0, 0.75f, 1, 1},
      {"bottom to top", D::BottomToTop, false, false, 2.5f, 1, 0, 0.25f, 1},
      {"top to bottom", D::TopToBottom, false, false, 2.5f, 1, 0.75f, 1, 1},
      {"whole numbers", D::LeftToRight, true, false, 2.4f, 0, 0, 0.2f, 1},
      {"past the maximum", D::LeftToRight, false, false, 12, 0, 0, 1, 1},
      {"a filled image", D::LeftToRight, false, true, 2.5f, 0, 0, 1, 0.25f},
  };
  for (const Case& c : cases) {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    UIScreen s([&](Engine& e, Transform& canvas) {
      RectTransform& track = MakeRect(e, "bar", &canvas, {.size = {600, 40}});
      fill = &MakeRect(e, "fill", &track.transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
      Image* image = fill->gameObject()->addComponent<Image>();
      if (c.filledImage) image->setType(ImageType::Filled);
      slider = track.gameObject()->addComponent<Slider>();
      slider->setMaxValue(10);
      slider->setDirection(c.direction);
      slider->setWholeNumbers(c.wholeNumbers);
      slider->setFillRect(fill);
    });
    int changes = 0;
    slider->onValueChanged.addListener([&](float) { ++changes; });
    slider->setValue(c.value);
    EXPECT_EQ(changes, 1) << c.name;
    EXPECT_NEAR(fill->anchorMin()[c.axis], c.from, 1e-5f) << c.name;
    EXPECT_NEAR(fill->anchorMax()[c.axis], c.to, 1e-5f) << c.name;
    EXPECT_NEAR(fill->getComponent<Image>()->fillAmount(), c.fillAmount, 1e-5f) << c.name;
    slider->setValueWithoutNotify(0);
    EXPECT_EQ(changes, 1) << c.name << ": no handlers without notice";
  }
}

// A 600-unit bar in the middle of a 1080-pixel-wide screen: x 240..840.
struct DragBar {
  Slider* slider = nullptr;
  std::unique_ptr<UIScreen> screen;
  std::vector<float> values;
  explicit DragBar(SliderDirection direction = SliderDirection::LeftToRight, bool interactable = true) {
    screen = std::make_unique<UIScreen>([&, direction, interactable](Engine& e, Transform& canvas) {
      RectTransform& track = MakeRect(e, "bar", &canvas, {.size = {600, 80}});
      track.gameObject()->addComponent<Image>();
      slider = track.gameObject()->addComponent<Slider>();
      slider->setMaxValue(10);
      slider->setWholeNumbers(true);
      slider->setDirection(direction);
      slider->setInteractable(interactable);
    });
    slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
  }
};

TEST(Slider, ThePointerSetsTheValueWhereItPressesAndDragsItUntilReleased) {
  DragBar bar;
  bar.screen->press({240 + 450, 960});
  EXPECT_EQ(bar.slider->value(), 8) << "7.5 of 10, rounded to a whole step";
  bar.screen->moveTo({240 + 120, 960});
  EXPECT_EQ(bar.slider->value(), 2);
  bar.screen->moveTo({1000, 1500});
  EXPECT_EQ(bar.slider->value(), 10) << "off the bar, past its end: the maximum";
  bar.screen->moveTo({0, 960});
  EXPECT_EQ(bar.slider->value(), 0);
  bar.screen->release();
  bar.screen->moveTo({240 + 300, 960});
  EXPECT_EQ(bar.slider->value(), 0) << "a released pointer moves nothing";
  EXPECT_EQ(bar.values, (std::vector<float>{8, 2, 10, 0}));
}

TEST(Slider, ARightToLeftSliderReadsThePointerFromItsRightEnd) {
  DragBar bar(SliderDirection::RightToLeft);
  bar.screen->click({240 + 60, 960});
  EXPECT_EQ(bar.slider->value(), 9);
}

TEST(Slider, ASliderThatCannotBePressedIgnoresThePointer) {
  DragBar bar(SliderDirection::LeftToRight, false);
  bar.screen->press({240 + 450, 960});
  bar.screen->moveTo({240 + 120, 960});
  bar.screen->release();
  EXPECT_EQ(bar.slider->value(), 0);
  EXPECT_TRUE(bar.values.empty());
}

TEST(InterfaceScale, ItMultipliesTheScaleOfEveryRootCanvasAtOnce) {
  UIScreen s({}, {1080, 1920}, {1080, 1920});
  EXPECT_FLOAT_EQ(s.canvas->scale(), 1);
  s.ui->setInterfaceScale(1.5f);
  EXPECT_FLOAT_EQ(s.canvas->scale(), 1.5f);
  EXPECT_NEAR(s.canvas->size().x, 720, 1e-3f) << "the layer covers the same screen with fewer units";
  s.ui->setScreenSize({540, 960});
  s.t.step();
  EXPECT_FLOAT_EQ(s.canvas->scale(), 0.75f) << "a new screen size keeps the player's factor";
  s.ui->setInterfaceScale(-3);
  EXPECT_FLOAT_EQ(s.ui->interfaceScale(), 1) << "nonsense is the normal size";
  s.ui->setInterfaceScale(9);
  EXPECT_FLOAT_EQ(s.ui->interfaceScale(), 2);
}

TEST(InterfaceScale, ALargerInterfaceStopsWhereTheLayerWouldLoseItsMinimumSize) {
  struct Case {
    const char* name;
    Vector2 minimum;
    float user, scale;
  };
  const Case cases[] = {
      {"no minimum", {0, 0}, 1.5f, 1.5f},
      {"room for a fifth more across", {900, 1000}, 1.5f, 1.2f},
      {"room enough", {600, 1000}, 1.5f, 1.5f},
      {"the whole design", {1080, 1920}, 1.5f, 1},
      {"more than the screen: never below the design", {2000, 3000}, 1.5f, 1},
      {"smaller is always allowed", {1080, 1920}, 0.8f, 0.8f},
  };
  for (const Case& c : cases) {
    UIScreen s({}, {1080, 1920}, {1080, 1920});
    s.canvas->setMinimumLayoutSize(c.minimum);
    s.ui->setInterfaceScale(c.user);
    EXPECT_FLOAT_EQ(s.canvas->scale(), c.scale) << c.name;
  }
}

TEST(InterfaceScale, ASmallerInterfaceStopsAtTheLayersLeastScale) {
  struct Case {
    const char* name;
    float least, user, scale;
  };
  const Case cases[] = {
      {"no least scale", 0, 0.8f, 0.8f},
      {"least under the shrunk scale", 0.5f, 0.8f, 0.8f},
      {"least between", 0.9f, 0.8f, 0.9f},
      {"least above the design: never larger than designed", 1.3f, 0.8f, 1},
      {"the normal size ignores it", 0.9f, 1, 1},
      {"a larger interface ignores it", 0.9f, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    UIScreen s({}, {1080, 1920}, {1080, 1920});
    s.canvas->setLeastScale(c.least);
    s.ui->setInterfaceScale(c.user);
    EXPECT_FLOAT_EQ(s.canvas->scale(), c.scale) << c.name;
  }
  UIScreen s({}, {1080, 1920}, {1080, 1920});
  s.ui->setInterfaceScale(0.8f);
  s.canvas->setLeastScale(0.95f);
  EXPECT_FLOAT_EQ(s.canvas->scale(), 0.95f) << "a new least scale applies at once";
}

TEST(InterfaceScale, AScrollingLayerTakesTheWholeFactorAndScrollsWhatDoesNotFit) {
  struct Case {
    const char* name;
    Vector2 minimum;
    float user;
    Vector2 units, range;
  };
  // 1080 × 1920 pixels at a scale of 1.5: 720 × 1280 units on screen.
  const Case cases[] = {
      {"room enough", {600, 1000}, 1.5f, {720, 1280}, {0, 0}},
      {"taller than fits", {600, 1600}, 1.5f, {720, 1600}, {0, 480}},
      {"wider and taller", {1080, 1920}, 1.5f, {1080, 1920}, {540, 960}},
      {"the normal size never scrolls", {2000, 3000}, 1, {1080, 1920}, {0, 0}},
  };
  for (const Case& c : cases) {
    UIScreen s({}, {1080, 1920}, {1080, 1920});
    s.canvas->setScrollsWhenLarger(true);
    s.canvas->setMinimumLayoutSize(c.minimum);
    s.ui->setInterfaceScale(c.user);
    EXPECT_FLOAT_EQ(s.canvas->scale(), c.user) << c.name;
    EXPECT_NEAR(s.canvas->size().x, c.units.x, 1e-3f) << c.name;
    EXPECT_NEAR(s.canvas->size().y, c.units.y, 1e-3f) << c.name;
    EXPECT_NEAR(s.canvas->scrollRange().x, c.range.x, 1e-3f) << c.name;
    EXPECT_NEAR(s.canvas->scrollRange().y, c.range.y, 1e-3f) << c.name;
    // It opens at its top: the layer's top edge on the screen's.
    const Rect layer = RectTransform::of(*s.canvas->gameObject()).worldRect();
    EXPECT_NEAR(layer.y + layer.height, 1920, 1e-2f) << c.name;
    EXPECT_NEAR(layer.x + layer.width * 0.5f, 540, 1e-2f) << c.name << ": centred across";
  }
}

TEST(InterfaceScale, ADragOrTheWheelMovesAScrollingLayerWithinItsRangeAndADragIsNoClick) {
  Button* button = nullptr;
  int clicks = 0;
  UIScreen s([&](Engine& e, Transform& canvas) {
    button = &MakeButton(e, "Button", &canvas, {0, 0}, {400, 400});
    button->onClick.addListener([&] { ++clicks; });
  });
  s.canvas->setScrollsWhenLarger(true);
  s.canvas->setMinimumLayoutSize({720, 1600});  // at 1.5: 480 pixels taller than the screen
  s.ui->setInterfaceScale(1.5f);
  s.t.step();
  ASSERT_NEAR(s.canvas->scrollRange().y, 480, 1e-3f);
  const Vector2 top = s.canvas->scrollOffset();
  EXPECT_NEAR(top.y, -240, 1e-3f);
  const Vector2 centre = RectTransform::of(*button->gameObject()).worldRect().center();
  s.press(centre);
  s.moveTo(centre + Vector2{0, 100});
  s.moveTo(centre + Vector2{0, 150});
  s.release();
  EXPECT_NEAR(s.canvas->scrollOffset().y, top.y + 150, 1e-3f) << "the layer follows the finger";
  EXPECT_EQ(clicks, 0) << "a drag is no click";
  s.click(RectTransform::of(*button->gameObject()).worldRect().center());
  EXPECT_EQ(clicks, 1) << "a press without moving still clicks";
  s.input().mouseWheel({0, -100});
  s.t.step();
  EXPECT_NEAR(s.canvas->scrollOffset().y, 240, 1e-3f) << "the wheel towards the player shows the bottom, no further";
  s.canvas->scrollBy({0, -1e6f});
  EXPECT_NEAR(s.canvas->scrollOffset().y, -240, 1e-3f);
  EXPECT_EQ(s.canvas->scrollOffset().x, 0) << "no range across: it stays centred";
}

TEST(Image, AFilledImageShowsItsFillAndTheCornerFactorStaysPositive) {
  Image* image = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    image = MakeRect(e, "timer", &canvas, {.size = {200, 20}}).gameObject()->addComponent<Image>();
  });
  image->setType(ImageType::Filled);
  image->setFillMethod(FillMethod::Horizontal);
  image->setFillAmount(0.25f);
  EXPECT_EQ(image->filledRect(), (Rect{-100, -10, 50, 20}));
  image->setFillOrigin(1);
  EXPECT_EQ(image->filledRect(), (Rect{50, -10, 50, 20}));
  image->setFillAmount(2);
  EXPECT_EQ(image->fillAmount(), 1);
  image->setCornerFactor(0);
  EXPECT_EQ(image->cornerFactor(), 0.01f);
}

TEST(Templates, AScreenDescribedInATemplateIsBuiltWithItsSettings) {
  registerUIComponents();
  const char* json = R"({
    "name": "Layer",
    "components": [{"type": "Canvas", "referenceResolution": [1080, 1400], "sortingOrder": 2}],
    "children": [
      {"name": "Popup",
       "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "sizeDelta": [800, 200], "anchoredPosition": [0, 300]},
         {"type": "Image", "color": "#191919FF", "cornerFactor": 2, "imageType": "Sliced"},
         {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
         {"name": "Label", "components": [
           {"type": "Text", "text": "New skin unlocked!", "fontSize": 40, "alignment": "MiddleCenter"}]}]},
      {"name": "Bar",
       "components": [{"type": "Slider", "maxValue": 10, "value": 5, "fillRect": "Fill"}],
       "children": [{"name": "Fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
      {"name": "List", "components": [
        {"type": "GridLayoutGroup", "cellSize": [300, 400], "constraint": "FixedColumnCount", "constraintCount": 3},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}
    ]})";
  std::string error;
  auto tmpl = Resources::parseTemplate(json, "Layer.json", &error);
  ASSERT_TRUE(tmpl) << error;
  UIScreen s([&](Engine&, Transform& canvas) { Resources::instantiate(*tmpl, &canvas); });
  SceneObject* layer = s.t->find("Layer");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getComponent<Canvas>()->referenceResolution(), Vector2(1080, 1400));
  EXPECT_EQ(layer->getComponent<Canvas>()->sortingOrder(), 2);
  SceneObject* popup = layer->transform().find("Popup")->gameObject();
  EXPECT_EQ(popup->getComponent<RectTransform>()->anchoredPosition(), Vector2(0, 300));
  EXPECT_EQ(popup->getComponent<Image>()->cornerFactor(), 2);
  EXPECT_EQ(popup->getComponent<Image>()->type(), ImageType::Sliced);
  Text* label = popup->transform().find("Label")->gameObject()->getComponent<Text>();
  EXPECT_EQ(label->text(), "New skin unlocked!");
  EXPECT_EQ(label->drawColor().a, 0.5f) << "the group's alpha reaches the label";
  RectTransform* fill = layer->transform().find("Bar")->gameObject()->transform().find("Fill")->gameObject()->getComponent<RectTransform>();
  EXPECT_EQ(fill->anchorMax().x, 0.5f) << "the slider found its fill by path";

  auto bad = Resources::parseTemplate(R"({"name": "X", "components": [{"type": "Text", "alignment": "Centre"}]})",
                                      "Bad.json", &error);
  EXPECT_FALSE(bad);
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("alignment"), std::string::npos) << error;
  EXPECT_NE(error.find("MiddleCenter"), std::string::npos) << error << ": the allowed names are listed";
}

}  // namespace
