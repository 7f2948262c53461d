// "Pressed since the last frame": a tap shorter than a frame is seen in the next frame, a held
// key once, beside the key states the game reads, which stay as they were.
#include <string>
#include <vector>

#include "platform/host/HostKeys.h"
#include "tests/engine/EngineFixture.h"

namespace engine_test {
namespace {

// Reads the keyboard as the game does and records, per frame, what both ways say of each key.
class TKeyWorld : public TVornGameWorld {
 public:
  TKeyWorld(TVorn2dEngine* AEngine, std::vector<int> AKeys)
      : TVornGameWorld(0, AEngine, 0, 0, 800, 600), Keys(std::move(AKeys)) {}
  bool UpdateFrame(uint32_t) override {
    Engine->ReadKeyboard();
    std::string pressed, down;
    for (int key : Keys) {
      pressed += Engine->KeyPressedSinceLastFrame(key) ? 'P' : '.';
      down += Engine->FKeys[static_cast<size_t>(key)] ? 'D' : '.';
    }
    Pressed.push_back(pressed);
    Down.push_back(down);
    return true;
  }
  std::vector<int> Keys;
  std::vector<std::string> Pressed, Down;
};

class KeyPressesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Start();
  }
  TKeyWorld& Attach(std::vector<int> keys) {
    world_ = std::make_unique<TKeyWorld>(engine_, std::move(keys));
    engine_->SetWorld(world_.get());
    return *world_;
  }
  void TearDown() override {
    engine_->SetWorld(nullptr);
    world_.reset();
    EngineTest::TearDown();
  }
  // Between two frames the message loop takes the host's events; then the next frame runs.
  void LoopTurnAndFrame() {
    app_->ProcessMessages();
    Frame();
  }
  std::unique_ptr<TKeyWorld> world_;
};

TEST_F(KeyPressesTest, ATapBetweenTwoFramesIsSeenInTheNextFrameOnly) {
  TKeyWorld& world = Attach({DIK_SPACE});
  LoopTurnAndFrame();
  host().PressKey(host::kKeySpace);
  host().ReleaseKey(host::kKeySpace);
  LoopTurnAndFrame();
  LoopTurnAndFrame();
  EXPECT_EQ(world.Pressed, (std::vector<std::string>{".", "P", "."}));
  EXPECT_EQ(world.Down, (std::vector<std::string>{".", ".", "."})) << "the state never saw it";
}

// Pressed goes with the press, not with the holding; the state shows the holding as before.
TEST_F(KeyPressesTest, AHeldKeyIsPressedOnceAndDownWhileHeld) {
  TKeyWorld& world = Attach({DIK_UP, DIK_LEFT});
  host().PressKey(host::kKeyUp);
  LoopTurnAndFrame();
  host().PressKey(host::kKeyLeft);
  LoopTurnAndFrame();
  host().ReleaseKey(host::kKeyUp);
  LoopTurnAndFrame();
  host().ReleaseKey(host::kKeyLeft);
  host().PressKey(host::kKeyUp);
  LoopTurnAndFrame();
  EXPECT_EQ(world.Pressed, (std::vector<std::string>{"P.", ".P", "..", "P."}));
  EXPECT_EQ(world.Down, (std::vector<std::string>{"D.", "DD", ".D", "D."}));
}

// More events than the buffer's 16 between two frames: the first ones are kept, and a key that
// is down when the frame reads still counts as pressed.
TEST_F(KeyPressesTest, AfterAnOverflowTheKeptEventsAndTheKeysDownCount) {
  TKeyWorld& world = Attach({DIK_A, DIK_B, DIK_SPACE});
  host().PressKey(host::kKeyA);
  host().ReleaseKey(host::kKeyA);
  for (int i = 0; i < 10; ++i) {
    host().PressKey(host::kKeyB);
    host().ReleaseKey(host::kKeyB);
  }
  host().PressKey(host::kKeySpace);
  LoopTurnAndFrame();
  EXPECT_EQ(world.Pressed, (std::vector<std::string>{"PPP"}));
  host().ReleaseKey(host::kKeySpace);
  LoopTurnAndFrame();
  EXPECT_EQ(world.Pressed.back(), "...");
}

TEST_F(KeyPressesTest, NothingIsPressedWhileAnEditBoxHasTheFocusOrOutsideTheCodes) {
  TKeyWorld& world = Attach({DIK_SPACE});
  TVornEdit edit(nullptr);
  edit.FEngine = engine_;   // drawn by no frame here: it needs no surfaces
  edit.SetParent(engine_);  // focus only ever lands on a box on the panel
  engine_->FFocusedEdit = &edit;
  host().PressKey(host::kKeySpace);
  LoopTurnAndFrame();
  EXPECT_EQ(world.Pressed, (std::vector<std::string>{"."}));
  EXPECT_TRUE(engine_->FKeysPressed.test(DIK_SPACE)) << "taken, but not given while focused";
  engine_->FFocusedEdit = nullptr;
  EXPECT_TRUE(engine_->KeyPressedSinceLastFrame(DIK_SPACE));
  for (int key : {-1, 256, 100000}) EXPECT_FALSE(engine_->KeyPressedSinceLastFrame(key)) << key;
}

}  // namespace
}  // namespace engine_test
