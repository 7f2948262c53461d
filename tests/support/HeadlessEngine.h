// A benchmark's or tool's engine on the headless host: the host installed for the program's
// run, a working folder under the temp folder where the program writes its pictures, the engine
// unit started, and an engine form started once the program has done its own start-up.
// Without GoogleTest.
#pragma once

#include <memory>
#include <string>

#include "tests/support/EngineForm.h"
#include "tests/support/HeadlessScope.h"

namespace test_support {

enum class WorkFolder {
  Kept,   // the name as given, made when missing and left with what the program wrote
  Fresh,  // a unique name made from the given one, removed at the end
};

class HeadlessEngine {
 public:
  HeadlessEngine(const std::string& folderName, WorkFolder folder);
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  // Makes the application with its engine form and starts the engine.
  void Start(const EngineFormOptions& options);

  host::HeadlessHost& Host() const { return host_.host(); }
  // After Start.
  EngineOnForm& Scene() const { return *scene_; }
  TVorn2dEngine& Engine() const { return scene_->Engine(); }

 private:
  // Destroyed in reverse: the application while its host is installed, the host before the
  // folder goes.
  std::unique_ptr<ScratchFolder> fresh_;  // for WorkFolder::Fresh
  HeadlessHostScope host_;
  std::unique_ptr<EngineOnForm> scene_;
};

}  // namespace test_support
