// korvane_autopilot: the real game (the same form, world and rules) on the headless host, one
// frame per tick of the virtual system timer, with a fixed seed and a scripted pilot holding the
// game's keys, until victory, defeat or a time limit. It prints the outcome, writes PNG
// screenshots at chosen frames, and can record the key states of a run and replay them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "app/KorvaneMain.h"
#include "engine/Random.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostKeys.h"
#include "tools/autopilot/KeyLog.h"
#include "tools/autopilot/Pilot.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/web/CanvasHost.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// In a browser page every frame is also drawn into the page's canvas, at the game's pace.
using AutopilotHost = host::CanvasHeadlessHost;
#else
using AutopilotHost = host::HeadlessHost;
#endif

using autopilot::KeyState;

const char* const kUsage =
    "usage: korvane_autopilot [--dir FOLDER] [--seed N] [--limit SECONDS] [--shot FRAME]...\n"
    "                         [--shot-end] [--shots FOLDER] [--record FILE | --replay FILE]\n"
    "                         [--idle]\n"
    "  --dir     folder holding the game's pictures, where the game runs (default: current)\n"
    "  --seed    seed of the game's random numbers (default 1; a replay takes the log's)\n"
    "  --limit   game seconds after which the run ends undecided (default 240)\n"
    "  --shot    write a screenshot after this frame (repeatable)\n"
    "  --shot-end  write a screenshot one second after the outcome\n"
    "  --shots   folder for the screenshots (default: the run folder)\n"
    "  --record  write the key states of every frame to FILE\n"
    "  --replay  press the keys recorded in FILE instead of flying\n"
    "  --audio   write what a player would have heard as a WAV file (48 kHz stereo)\n"
    "  --idle    press no key at all: the ship is left to the aliens, and the game is lost\n";

struct Options {
  std::string dir = ".";
  uint32_t seed = 1;
  bool seedGiven = false;
  double limitSeconds = 240;
  std::set<long> shots;
  bool shotEnd = false;
  std::string shotDir;
  std::string record;
  std::string replay;
  std::string audio;
  bool idle = false;
};

long Number(const std::string& Text, const char* What) {
  size_t used = 0;
  long value = -1;
  try {
    value = std::stol(Text, &used);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used != Text.size() || value < 0) {
    throw std::runtime_error(std::string("bad ") + What + ": \"" + Text + "\"");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--dir") {
      options.dir = value();
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(Number(value(), "seed"));
      options.seedGiven = true;
    } else if (arg == "--limit") {
      options.limitSeconds = static_cast<double>(Number(value(), "limit"));
    } else if (arg == "--shot") {
      options.shots.insert(Number(value(), "frame"));
    } else if (arg == "--shot-end") {
      options.shotEnd = true;
    } else if (arg == "--shots") {
      options.shotDir = value();
    } else if (arg == "--record") {
      options.record = value();
    } else if (arg == "--replay") {
      options.replay = value();
    } else if (arg == "--audio") {
      options.audio = value();
    } else if (arg == "--idle") {
      options.idle = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::runtime_error("unknown option " + arg);
    }
  }
  if (!options.record.empty() && !options.replay.empty()) {
    throw std::runtime_error("--record and --replay exclude each other");
  }
  if (options.idle && !options.replay.empty()) {
    throw std::runtime_error("--idle and --replay exclude each other");
  }
  return options;
}

// The run's host: the game's keys go in as host key codes, frames are stepped by the timer.
class Cockpit {
 public:
  explicit Cockpit(host::HeadlessHost& Host) : host_(Host) {}

  void Hold(KeyState Keys) {
    static constexpr struct {
      KeyState key;
      int hostKey;
    } kKeys[] = {{autopilot::KeyUp, host::kKeyUp},
                 {autopilot::KeyLeft, host::kKeyLeft},
                 {autopilot::KeyRight, host::kKeyRight},
                 {autopilot::KeySpace, host::kKeySpace},
                 {autopilot::KeyEscape, host::kKeyEscape}};
    for (const auto& k : kKeys) {
      const bool down = (Keys & k.key) != 0;
      if (down != ((held_ & k.key) != 0)) {
        if (down) {
          host_.PressKey(k.hostKey);
        } else {
          host_.ReleaseKey(k.hostKey);
        }
      }
    }
    held_ = Keys;
  }

  // One tick of the system timer, the messages it brought, then the application's idle
  // handling (the engine's frame and the windows' update), as the message loop runs it.
  void Frame() {
    host_.AdvanceTicks(1);
    frameMicros_ = host_.NowMicros();
    Application->ProcessMessages();
    if (!Application->Terminated()) Application->HandleMessage();
  }
  // The virtual time the last frame was drawn at.
  uint64_t LastFrameMicros() const { return frameMicros_; }

 private:
  host::HeadlessHost& host_;
  uint64_t frameMicros_ = 0;
  KeyState held_ = 0;
};

struct Outcome {
  const char* name = "time limit";
  long frames = 0;
  double seconds = 0;
  int destroyed = 0;
  int lives = 0;
};

int AliensIn(const TKorvaneWorld& World) {
  int n = 0;
  for (const auto& object : World.Objects) {
    n += object->Kind == TKorvaneWorld::KindSmallAlien ||
         object->Kind == TKorvaneWorld::KindLargeAlien;
  }
  return n;
}

int Run(const Options& Options) {
  autopilot::KeyLog replay;
  if (!Options.replay.empty()) replay = autopilot::LoadKeyLog(Options.replay);
  autopilot::KeyLog record;
  record.seed = !Options.replay.empty() && !Options.seedGiven ? replay.seed : Options.seed;

  std::error_code missing;
  if (!std::filesystem::is_directory(Options.dir, missing)) {
    std::fprintf(stderr, "korvane_autopilot: --dir %s: no such folder (it holds the game's pictures)\n",
                 Options.dir.c_str());
    return 2;
  }
  // The sound file's path as given, before the run changes into its folder.
  const std::filesystem::path audioPath =
      Options.audio.empty() ? std::filesystem::path() : std::filesystem::absolute(Options.audio);
  std::filesystem::current_path(Options.dir);
  const std::filesystem::path shotDir = Options.shotDir.empty() ? "." : Options.shotDir;
  if (!Options.shotDir.empty()) std::filesystem::create_directories(shotDir);

  auto owned = std::make_unique<AutopilotHost>();
  host::HeadlessHost& host = *owned;
  host::InstallHost(std::move(owned));
  if (!Options.audio.empty()) host.CaptureAudio(true);
  SetRandomizeSeed(record.seed);

  TApplication application;
  InitializeKorvaneUnits();
  Application->Initialize();
  Application->CreateForm(Form1);
  if (GameWorld == nullptr) {
    const std::string why =
        host.MessageBoxes().empty() ? "no world was made" : host.MessageBoxes().back().text;
    std::fprintf(stderr, "korvane_autopilot: the game did not start: %s\n", why.c_str());
    FinalizeKorvaneUnits();
    return 2;
  }
  Form1->Show();
  const int window = host.WindowIds().front();
  const uint32_t started = GetTickCount();
  auto shoot = [&](long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    const std::string path = (shotDir / name).string();
    if (!host.SaveScreenshot(window, path)) {
      throw std::runtime_error("cannot write the screenshot " + path);
    }
    std::printf("screenshot: %s\n", path.c_str());
  };

  Cockpit cockpit(host);
  Outcome outcome;
  int spawned = 0;  // aliens leave the game only by being destroyed
  int alive = 0;
  int32_t lastSpawn = GameWorld->FLastSpawn;
  int32_t lastShot = GameWorld->FLastShot;
  int shotsShown = 0;
  long decidedAt = -1;  // frames after the outcome show its message, then Escape ends the game
  constexpr long kLinger = 96;
  constexpr long kEndShotDelay = 64;
  long frame = 0;
  while (!Application->Terminated() && GameWorld != nullptr) {
    const TKorvaneWorld& world = *GameWorld;
    KeyState keys = 0;
    if (!Options.replay.empty()) {
      keys = frame < static_cast<long>(replay.frames.size())
                 ? replay.frames[static_cast<size_t>(frame)]
                 : KeyState{autopilot::KeyEscape};
    } else if (decidedAt >= 0) {
      keys = frame - decidedAt >= kLinger ? KeyState{autopilot::KeyEscape} : KeyState{0};
    } else if (!Options.idle) {
      keys = autopilot::ChooseKeys(world);
    }
    cockpit.Hold(keys);
    record.frames.push_back(keys);
    cockpit.Frame();
    const uint64_t frameMicros = cockpit.LastFrameMicros();
    ++frame;
    if (Options.shots.count(frame) != 0) shoot(frame);
    // The end picture a second after the outcome, when its message is on the screen.
    if (Options.shotEnd && decidedAt >= 0 && frame == decidedAt + kEndShotDelay) shoot(frame);
    if (Application->Terminated() || GameWorld == nullptr) break;

    if (GameWorld->FLastShot != lastShot && shotsShown < 3) {
      lastShot = GameWorld->FLastShot;
      ++shotsShown;
      std::printf("rocket fired: frame %ld, audio frame %llu\n", frame,
                  static_cast<unsigned long long>(host::HeadlessHost::AudioFrameAt(frameMicros)));
    }
    if (GameWorld->FLastSpawn != lastSpawn) {
      lastSpawn = GameWorld->FLastSpawn;
      ++spawned;
    }
    alive = AliensIn(*GameWorld);
    if (decidedAt < 0) {
      const double seconds = (GetTickCount() - started) / 1000.0;
      const bool over = GameWorld->FGameOver;
      const bool won = !over && GameWorld->Objects[1]->X >= TKorvaneWorld::VictoryX;
      if (over || won || seconds >= Options.limitSeconds) {
        outcome.name = over ? "defeat" : won ? "victory" : "time limit";
        outcome.frames = frame;
        outcome.seconds = seconds;
        outcome.destroyed = spawned - alive;
        outcome.lives = Lives;
        decidedAt = frame;
      }
    }
  }
  if (decidedAt < 0) {
    // The keys of a replay ended the game before it was decided (Escape).
    outcome.name = "ended";
    outcome.frames = frame;
    outcome.seconds = (GetTickCount() - started) / 1000.0;
    outcome.destroyed = spawned - alive;
    outcome.lives = Lives;
  }
  std::printf("outcome: %s\n", outcome.name);
  std::printf("seed: %u\n", record.seed);
  std::printf("frames: %ld\n", outcome.frames);
  std::printf("game seconds: %.2f\n", outcome.seconds);
  std::printf("aliens destroyed: %d\n", outcome.destroyed);
  // As the icons show them: a lost game has none left, however far below zero the count went.
  std::printf("lives left: %d\n", std::max(outcome.lives, 0));
  if (!Options.record.empty()) {
    autopilot::SaveKeyLog(record, Options.record);
    std::printf("keys recorded: %s (%zu frames)\n", Options.record.c_str(), record.frames.size());
  }
  if (!Options.audio.empty()) {
    if (!host.SaveAudio(audioPath.string())) {
      throw std::runtime_error("cannot write the sound " + audioPath.string());
    }
    std::printf("audio: %s (%zu frames)\n", Options.audio.c_str(),
                host.CapturedAudio().size() / 2);
  }
  ReleaseGameWorld();
  FinalizeKorvaneUnits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane_autopilot: %s\n", e.what());
    return 1;
  }
}
