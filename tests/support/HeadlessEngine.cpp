// A program's headless engine: host, working folder, engine unit, started form.
#include "tests/support/HeadlessEngine.h"

#include <filesystem>

#include "engine/Vorn2dEngineUnit.h"

namespace test_support {
namespace {

// Sets up the process in member order: EnterFolder changes the working folder, host_ installs the
// host, and then the constructor body initialises the engine unit. Start builds the form on top of
// these.
std::unique_ptr<ScratchFolder> EnterFolder(const std::string& name, WorkFolder folder) {
  if (folder == WorkFolder::Fresh) return std::make_unique<ScratchFolder>(name);
  const auto kept = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(kept);
  std::filesystem::current_path(kept);
  // Null leaves nothing to undo, so the kept folder remains the working folder after destruction.
  return nullptr;
}

}  // namespace

HeadlessEngine::HeadlessEngine(const std::string& folderName, WorkFolder folder)
    : fresh_(EnterFolder(folderName, folder)) {
  Vorn2dEngineInitialization();
}

HeadlessEngine::~HeadlessEngine() = default;

void HeadlessEngine::Start(const EngineFormOptions& options) {
  scene_ = std::make_unique<EngineOnForm>(options);
  scene_->Start();
}

}  // namespace test_support
