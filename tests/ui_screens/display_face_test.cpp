// Titles are drawn in the display face and every other label in DejaVu Sans, in both
// orientations; without the face's file a title falls back to DejaVu Sans with one log line.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "screens_fixture.h"
#include "ui/layouts/layout_kit.h"

namespace {

using namespace screens;
namespace layout = velmora::layout;

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

TEST(DisplayFace, TitlesUseTheDisplayFaceAndEveryOtherLabelDejaVuSans) {
  ASSERT_NE(layout::DisplayFace(), nullptr) << "scripts/setup installs " << layout::kDisplayFace.package;
  // The labels that head a screen, a panel or a page, centred over it (a row's name is no title).
  const std::set<std::string, std::less<>> titleNames = {"Title", "Heading", "Headline", "Question"};
  for (bool landscapeMode : {false, true}) {
    SCOPED_TRACE(landscapeMode ? "landscape" : "portrait");
    Screens s(landscapeMode);
    std::vector<Text*> labels;
    s.t.engine().findObjectsOfType(labels, true);
    int titles = 0, bodies = 0;
    for (Text* label : labels) {
      const std::string path = PathOf(*label->gameObject());
      const bool title =
          titleNames.contains(label->gameObject()->name()) && label->alignment() == TextAnchor::MiddleCenter;
      ASSERT_NE(label->font(), nullptr) << path;
      const std::string& file = label->font()->label();
      if (title) {
        ++titles;
        EXPECT_TRUE(EndsWith(file, layout::kDisplayFace.file)) << path << " is drawn in " << file;
      } else {
        ++bodies;
        EXPECT_TRUE(EndsWith(file, "DejaVuSans.ttf")) << path << " is drawn in " << file;
      }
    }
    // The main menu's name, the panels' titles, the tutorial's and help's page headings.
    EXPECT_GE(titles, 20);
    EXPECT_GE(bodies, 100);
  }
}

TEST(DisplayFace, AMissingFaceFallsBackToDejaVuSansWithOneLogLine) {
  const layout::FaceFile missing{"NoSuchFace-Bold.otf", "/nonexistent/fonts/no-such-face", "fonts-no-such-face"};
  std::vector<std::string> lines;
  const int sink = platform::Log::addSink([&](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
  auto face = layout::LoadFace(missing);
  platform::Log::removeSink(sink);
  EXPECT_EQ(face, nullptr);
  int naming = 0;
  for (const auto& l : lines)
    naming += l.find("fonts-no-such-face") != std::string::npos && l.find("DejaVu Sans") != std::string::npos;
  EXPECT_EQ(naming, 1) << "one line says what is missing, how to get it and what stands in";

  // A title handed no face measures and draws in DejaVu Sans, as every other label does.
  Screens s;
  std::vector<Text*> labels;
  s.t.engine().findObjectsOfType(labels, true);
  Text* title = nullptr;
  for (Text* label : labels)
    if (PathOf(*label->gameObject()) == "MainCanvas/PortraitMainMenu/Title") title = label;
  ASSERT_NE(title, nullptr);
  ASSERT_NE(Font::defaultFont(), nullptr);
  const float inDejaVu = Font::defaultFont()->measureLine(title->text(), 130);
  EXPECT_GT(std::abs(title->measure(title->text(), 130).x - inDejaVu), 1) << "the display face is another face";
  title->setFont(face);
  EXPECT_EQ(title->font(), Font::defaultFont().get());
  EXPECT_FLOAT_EQ(title->measure(title->text(), 130).x, inDejaVu);
}

}  // namespace
