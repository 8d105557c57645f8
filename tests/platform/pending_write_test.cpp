// Writes asked for during a frame: one at the frame's end however often they were asked, at
// once outside a frame, and never through an owner that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

std::vector<std::string> g_log;

// A saver whose every change asks for its file to be written: writes log the value written.
struct Saver {
  int value = 0;
  PendingWrite file{[this] { g_log.push_back("write " + std::to_string(value)); }};
  void change(int v) {
    value = v;
    file.request();
  }
};

// Changes the saver from the frame's Update, a routine and OnDestroy, as game code does.
class Changer : public Component {
 public:
  Saver* saver = nullptr;
  int changesPerUpdate = 0;
  bool destroyAfter = false;
  void Update() override {
    for (int i = 0; i < changesPerUpdate; ++i) saver->change(saver->value + 1);
    changesPerUpdate = 0;
    if (destroyAfter) Destroy(gameObject());  // OnDestroy runs at the frame's end
  }
  void OnDestroy() override {
    saver->change(saver->value + 100);
    g_log.push_back("OnDestroy");
  }
};

class EndFrameProbe : public EngineSystem {
 public:
  Saver* saver = nullptr;
  bool changeAtEnd = false;
  void endFrame(Engine&) override {
    g_log.push_back("endFrame");
    if (changeAtEnd) saver->change(saver->value + 1000);
    changeAtEnd = false;
  }
};

struct Scene {
  Saver saver;
  Changer* changer = nullptr;
  EndFrameProbe* probe = nullptr;
  std::unique_ptr<TestEngine> t;
  Scene() {
    t = std::make_unique<TestEngine>([this](Engine& e) {
      changer = e.createObject("changer")->addComponent<Changer>();
      changer->saver = &saver;
    });
    probe = (*t)->addSystem(std::make_unique<EndFrameProbe>());
    probe->saver = &saver;
    t->step();
    g_log.clear();
  }
};

TEST(PendingWrites, ManyChangesOfAFrameAreOneWriteAtItsEndBeforeTheSystemsLook) {
  struct Case {
    const char* what;
    int changes;
    bool destroy;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no change", 0, false, {"endFrame"}},
      {"one change", 1, false, {"write 1", "endFrame"}},
      {"five changes", 5, false, {"write 5", "endFrame"}},
      {"changes and a destruction", 3, true, {"OnDestroy", "write 103", "endFrame"}},
  };
  for (const Case& c : cases) {
    Scene s;
    s.changer->changesPerUpdate = c.changes;
    s.changer->destroyAfter = c.destroy;
    s.t->step();
    EXPECT_EQ(g_log, c.expected) << c.what;
    EXPECT_FALSE(s.saver.file.pending()) << c.what;
    g_log.clear();
    s.t->step();
    EXPECT_EQ(g_log, std::vector<std::string>{"endFrame"}) << c.what << ": the next frame writes nothing again";
  }
}

TEST(PendingWrites, OutsideAFrameOrAfterItsWritesARequestWritesAtOnce) {
  Scene s;
  s.saver.change(7);  // between frames, as a test or the quit after the run loop asks
  EXPECT_EQ(g_log, std::vector<std::string>{"write 7"});
  EXPECT_FALSE(s.saver.file.pending());

  g_log.clear();
  s.probe->changeAtEnd = true;  // asked by a system's endFrame: no later point in the frame
  s.t->step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"endFrame", "write 1007"}));
}

TEST(PendingWrites, TheQuitsChangesAreOneWriteOnceEveryComponentHadIt) {
  Scene s;
  struct Quitter : Component {
    Saver* saver = nullptr;
    void OnApplicationQuit() override {
      saver->change(saver->value + 1);
      g_log.push_back("OnApplicationQuit");
    }
  };
  struct QuitProbe : EngineSystem {
    void applicationQuit(Engine&) override { g_log.push_back("applicationQuit"); }
  };
  for (int i = 0; i < 2; ++i) s.t->engine().createObject("quitter")->addComponent<Quitter>()->saver = &s.saver;
  s.t->engine().addSystem(std::make_unique<QuitProbe>());
  s.t->engine().sendQuit();
  EXPECT_EQ(g_log, (std::vector<std::string>{"OnApplicationQuit", "OnApplicationQuit", "write 2", "applicationQuit"}));
  g_log.clear();
  s.saver.change(3);
  EXPECT_EQ(g_log, std::vector<std::string>{"write 3"}) << "after the quit, at once again";
}

TEST(PendingWrites, FlushWritesNowAndLeavesTheFrameEndNothing) {
  Scene s;
  struct Flusher : Component {
    Saver* saver = nullptr;
    void Update() override {
      saver->change(1);
      saver->change(2);
      saver->file.flush();  // a pause or a focus loss
      g_log.push_back("flushed");
      saver->file.flush();  // nothing pending: nothing written
    }
  };
  s.t->engine().createObject("flusher")->addComponent<Flusher>()->saver = &s.saver;
  s.t->step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"write 2", "flushed", "endFrame"}));
}

TEST(PendingWrites, AnOwnerGoneBeforeTheFrameEndIsForgottenAndAnEngineGoneWritesWhatIsLeft) {
  {
    Scene s;
    struct Short : Component {
      std::unique_ptr<Saver> saver = std::make_unique<Saver>();
      void Update() override {
        saver->change(1);
        saver.reset();  // its owner's destructor did not flush: nothing may call into it
      }
    };
    s.t->engine().createObject("short")->addComponent<Short>();
    s.t->step();
    EXPECT_EQ(g_log, std::vector<std::string>{"endFrame"});
  }
  g_log.clear();
  Saver outliving;
  {
    auto engine = std::make_unique<Engine>();
    struct Failing : Component {
      Saver* saver = nullptr;
      void Update() override {
        saver->change(5);
        throw std::runtime_error("a fault in the middle of a frame");
      }
    };
    engine->createObject("failing")->addComponent<Failing>()->saver = &outliving;
    EXPECT_THROW(engine->step(1.0 / 60.0), std::runtime_error);
    EXPECT_TRUE(g_log.empty()) << "the frame never reached its end";
    EXPECT_TRUE(outliving.file.pending());
  }
  EXPECT_EQ(g_log, std::vector<std::string>{"write 5"}) << "the engine's end writes it";
  EXPECT_FALSE(outliving.file.pending());
  g_log.clear();
  outliving.change(6);
  EXPECT_EQ(g_log, std::vector<std::string>{"write 6"}) << "no engine: at once";
}

}  // namespace
