// A headless form carrying an engine panel with the game's design values, and a world whose
// per-frame answer and calls the tests can see.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Vorn2dEngine.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "platform/dinput/DInputTestHooks.h"
#include "tests/support/HeadlessFixture.h"

namespace engine_test {

// Records the frames the engine runs instead of running the world's own update.
class TRecordingWorld : public TVornGameWorld {
 public:
  TRecordingWorld() : TVornGameWorld(0, nullptr, 0, 0, 15000, 3000) {}
  bool UpdateFrame(uint32_t Tick) override {
    Ticks.push_back(Tick);
    return Answer;
  }
  bool Answer = true;
  std::vector<uint32_t> Ticks;
};

class TEngineForm : public TForm {
 public:
  explicit TEngineForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    SetCaption("Korvane");
    Engine = CreateComponent<TVorn2dEngine>(this);
    Engine->SetParent(this);
    Engine->SetBounds(16, 8, 800, 600);
    Engine->SetVisible(false);
    Engine->ColouredBack = true;
    Engine->ShowFPS = true;
    Engine->Windowed = true;
  }
  TVorn2dEngine* Engine;
};

class EngineTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    TVorn2dEngine::StartLog();
    app_ = std::make_unique<TApplication>();
    app_->Title = "Korvane";
    app_->CreateForm(form_);
    engine_ = form_->Engine;
    window_ = host().WindowIds().front();
  }
  void TearDown() override {
    app_.reset();
    ddraw::ResetHooks();
    dinput::ResetHooks();
    test_support::HeadlessTest::TearDown();
  }
  void Start() {
    form_->Show();
    app_->ProcessMessages();
    engine_->Start(form_);
  }
  // One idle call after the clock moved on by one timer step.
  void Frame() {
    host().AdvanceTicks(1);
    Idle();
  }
  void Idle() {
    bool done = true;
    app_->OnIdle(app_.get(), done);
    EXPECT_FALSE(done) << "the engine always asks to be called again";
    FlushWindows();
  }
  std::vector<std::string> LogLines() {
    std::ifstream file("Debug.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> lines;
    std::string all = text.str(), line;
    for (size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(all.substr(start, end - start));
    }
    return lines;
  }
  const host::HeadlessHost::WindowState& Shown() { return *host().Window(window_); }
  uint32_t ShownPixel(int x, int y) {
    const auto& w = Shown();
    return w.picture[static_cast<size_t>(y) * static_cast<size_t>(w.pictureWidth) +
                     static_cast<size_t>(x)];
  }

  std::unique_ptr<TApplication> app_;
  TEngineForm* form_ = nullptr;
  TVorn2dEngine* engine_ = nullptr;
  int window_ = 0;
};

}  // namespace engine_test
