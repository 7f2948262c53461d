// GoogleTest fixture for the engine on a form: a headless host, a scratch folder, the engine
// log started, and the game's form (tests/support/EngineForm.h) under an application titled
// as the game's; the engine starts when the test calls Start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ddraw/DDrawTestHooks.h"
#include "platform/dinput/DInputTestHooks.h"
#include "tests/support/EngineForm.h"
#include "tests/support/HeadlessFixture.h"

namespace test_support {

class EngineTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TVorn2dEngine::StartLog();
    scene_ = std::make_unique<EngineOnForm>(EngineFormOptions{}, "Korvane");
    app_ = &scene_->App();
    form_ = &scene_->Form();
    engine_ = &scene_->Engine();
    window_ = host().WindowIds().front();
  }
  void TearDown() override {
    scene_.reset();
    ddraw::ResetHooks();
    dinput::ResetHooks();
    HeadlessTest::TearDown();
  }
  void Start() { scene_->Start(); }
  // One idle call after the clock moved on by one timer step.
  void Frame() {
    host().AdvanceTicks(1);
    Idle();
  }
  void Idle() { EXPECT_TRUE(scene_->Idle()) << "the engine always asks to be called again"; }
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

  std::unique_ptr<EngineOnForm> scene_;
  TApplication* app_ = nullptr;
  TEngineForm* form_ = nullptr;
  TVorn2dEngine* engine_ = nullptr;
  int window_ = 0;
};

}  // namespace test_support
