// stb_image is only needed here to read the written files back.
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/automation/screen_capture.h"
#include "services_fixture.h"

using namespace platform;
using velmora::test::namesIn;
using velmora::test::readAll;
using velmora::test::writeAll;
namespace fs = std::filesystem;
using velmora::test::ServicesTest;
using velmora::test::TestEngine;

namespace {

struct Decoded {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> rgb;
};

Decoded decode(const fs::path& file) {
  Decoded d;
  unsigned char* data = stbi_load(file.c_str(), &d.width, &d.height, &d.channels, 3);
  if (data) d.rgb.assign(data, data + static_cast<size_t>(d.width) * d.height * 3);
  stbi_image_free(data);
  return d;
}

class NoFrame final : public FrameSource {
 public:
  bool readFrame(PixelImage&) override { return false; }
};

// A frame whose rows differ, so a flipped or shifted image shows.
class Gradient final : public FrameSource {
 public:
  bool readFrame(PixelImage& out) override {
    out.resize(4, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        uint8_t* p = &out.pixels[(static_cast<size_t>(y) * 4 + x) * 3];
        p[0] = static_cast<uint8_t>(x * 60), p[1] = static_cast<uint8_t>(y * 100), p[2] = 7;
      }
    return true;
  }
};

class ScreenCaptureTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Screen::setNativeSize(90, 160);  // small frames keep the encoder quick
  }
};

TEST_F(ScreenCaptureTest, HeadlessCaptureIsAPlainImageOfTheScreenSize) {
  TestEngine t;
  t.step();
  fs::path file = Paths::temporaryCachePath() / "RUVO_ss.png";
  auto& capture = ScreenCapture::of(t.engine());
  EXPECT_EQ(&capture, &ScreenCapture::of(t.engine())) << "one capture system per engine";

  struct Case {
    ScreenOrientation orientation;
    uint8_t r, g, b;
    int width, height;
  };
  const Case cases[] = {
      {ScreenOrientation::Portrait, 10, 20, 30, 90, 160},
      {ScreenOrientation::LandscapeLeft, 200, 0, 99, 160, 90},  // overwrites the first
  };
  for (const Case& c : cases) {
    Screen::setOrientation(c.orientation);
    capture.setSource(std::make_unique<SolidFrameSource>(c.r, c.g, c.b));
    ASSERT_TRUE(CaptureScreenshot(file));
    Decoded d = decode(file);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.channels, 3) << "24-bit RGB";
    ASSERT_FALSE(d.rgb.empty());
    EXPECT_EQ((std::vector<uint8_t>(d.rgb.end() - 3, d.rgb.end())), (std::vector<uint8_t>{c.r, c.g, c.b}));
  }
  EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"RUVO_ss.png"}) << "temporary left behind";
}

TEST_F(ScreenCaptureTest, PixelsKeepTheirPlaces) {
  TestEngine t;
  ScreenCapture::of(t.engine()).setSource(std::make_unique<Gradient>());
  fs::path file = root() / "shots" / "g.png";  // the directory is created
  ASSERT_TRUE(ScreenCapture::of(t.engine()).capture(file));
  Decoded d = decode(file);
  ASSERT_EQ(d.width, 4);
  ASSERT_EQ(d.height, 3);
  PixelImage expected;
  Gradient().readFrame(expected);
  EXPECT_EQ(d.rgb, expected.pixels);
}

TEST_F(ScreenCaptureTest, FailedCaptureLeavesTheEarlierFile) {
  TestEngine t;
  fs::path file = root() / "shot.png";
  ASSERT_TRUE(ScreenCapture::of(t.engine()).capture(file));
  std::string before = readAll(file);

  LogCapture log;
  ScreenCapture::of(t.engine()).setSource(std::make_unique<NoFrame>());
  EXPECT_FALSE(ScreenCapture::of(t.engine()).capture(file));
  EXPECT_TRUE(log.contains("no frame"));
  EXPECT_EQ(readAll(file), before);
}

TEST_F(ScreenCaptureTest, MalformedImagesAreRefused) {
  std::string error;
  PixelImage empty;
  EXPECT_FALSE(WritePng(empty, root() / "a.png", &error));
  PixelImage shortBuffer;
  shortBuffer.width = 4, shortBuffer.height = 4;
  shortBuffer.pixels.resize(10);
  EXPECT_FALSE(WritePng(shortBuffer, root() / "b.png", &error));
  EXPECT_FALSE(fs::exists(root() / "a.png") || fs::exists(root() / "b.png"));
}

}  // namespace
