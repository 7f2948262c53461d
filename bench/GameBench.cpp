// The whole game on the headless host, frame by frame as the message loop runs it: the empty
// engine frame of the game's own form (no world attached) against frames of a heavy fight,
// in one run. In the fight the autopilot flies and fires among six tough aliens in view while
// bursts of 500 sparks go off; nobody dies, so every frame carries the same load.
#include <benchmark/benchmark.h>


#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/KorvaneMain.h"
#include "assets/BmpFile.h"
#include "assets/Catalogue.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostKeys.h"
#include "tools/autopilot/Pilot.h"

namespace {

host::HeadlessHost& Host() { return static_cast<host::HeadlessHost&>(host::CurrentHost()); }

// The program started once for all benchmarks, in a folder holding the game's pictures.
struct Game {
  Game() {
    host::InstallHost(std::make_unique<host::HeadlessHost>());
    const auto folder = std::filesystem::temp_directory_path() / "korvane-game-bench";
    std::filesystem::create_directories(folder);
    if (!assets::WriteStrips(assets::GamePictures(), folder, nullptr)) {
      throw std::runtime_error("cannot write the game's pictures");
    }
    std::filesystem::current_path(folder);
    SetRandomizeSeed(1);
    app = std::make_unique<TApplication>();
    InitializeKorvaneUnits();
    Application->Initialize();
    Application->CreateForm(Form1);
    if (GameWorld == nullptr) throw std::runtime_error("the game did not start");
    Form1->Show();
  }
  ~Game() {
    ReleaseGameWorld();
    app.reset();
    FinalizeKorvaneUnits();
  }
  std::unique_ptr<TApplication> app;
};

Game& TheGame() {
  static Game game;
  return game;
}

// One timer tick, its messages, then the idle handling that runs the engine's frame.
void Frame() {
  Host().AdvanceTicks(1);
  Application->ProcessMessages();
  Application->HandleMessage();
}

void Hold(autopilot::KeyState keys) {
  const struct {
    autopilot::KeyState key;
    int hostKey;
  } table[] = {{autopilot::KeyUp, host::kKeyUp},
               {autopilot::KeyLeft, host::kKeyLeft},
               {autopilot::KeyRight, host::kKeyRight},
               {autopilot::KeySpace, host::kKeySpace}};
  for (const auto& k : table) {
    if ((keys & k.key) != 0) {
      Host().PressKey(k.hostKey);
    } else {
      Host().ReleaseKey(k.hostKey);
    }
  }
}

int Count(const TKorvaneWorld& world, int32_t kind) {
  int n = 0;
  for (const auto& o : world.Objects) n += o->Kind == kind;
  return n;
}

void BM_EmptyGameFrame(benchmark::State& state) {
  TheGame();
  TVorn2dEngine& engine = *Form1->Engine;
  engine.SetWorld(nullptr);
  for (auto _ : state) Frame();
  engine.SetWorld(GameWorld);
}
BENCHMARK(BM_EmptyGameFrame);

// What the empty frame must at least do: clear the 800 x 600 x 32 back buffer and copy it once.
void BM_MemsetMemcpyBackBuffer(benchmark::State& state) {
  TheGame();
  const size_t bytes = static_cast<size_t>(Form1->Engine->Width()) *
                       static_cast<size_t>(Form1->Engine->Height()) * 4;
  std::vector<uint8_t> back(bytes), screen(bytes);
  for (auto _ : state) {
    std::memset(back.data(), 0, bytes);
    benchmark::ClobberMemory();
    std::memcpy(screen.data(), back.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * bytes));
}
BENCHMARK(BM_MemsetMemcpyBackBuffer);

// Six aliens around the ship, too tough to die during the run; added once, so that every
// repetition of the fight measures the same scene.
void AddFighters(TKorvaneWorld& world) {
  static bool added = false;
  if (added) return;
  added = true;
  const TVornGameObject& ship = *world.Objects[0];
  for (int i = 0; i < 6; ++i) {
    const int32_t dx = (i % 3 - 1) * 330, dy = i < 3 ? -230 : 230;
    world.AddObj(true, i % 2 == 0 ? TKorvaneWorld::KindSmallAlien : TKorvaneWorld::KindLargeAlien,
                 ship.X + dx, ship.Y + dy, 20,
                 i % 2 == 0 ? TKorvaneWorld::SpriteSmallAlien : TKorvaneWorld::SpriteLargeAlien,
                 1000000, -1, 0);
  }
}

void BM_HeavyFightFrame(benchmark::State& state) {
  TheGame();
  TKorvaneWorld& world = *GameWorld;
  AddFighters(world);
  long frames = 0;
  double sparks = 0, objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The last frame's load, counted outside the timing: a count walks every object.
    if (frames > 0) {
      sparks += Count(world, TKorvaneWorld::KindSpark);
      objects += world.ObjectCount();
    }
    // Keep the fight going: the ship and transport survive, a 500-spark burst every half second.
    world.Objects[0]->Health = 50;
    world.Objects[1]->Health = 150;
    Lives = 3;
    // The game sends an alien every ten seconds; they leave quietly (expiry makes no sparks),
    // so that every frame and every repetition fights the same six.
    for (const auto& o : world.Objects) {
      const bool alien =
          o->Kind == TKorvaneWorld::KindSmallAlien || o->Kind == TKorvaneWorld::KindLargeAlien;
      if (alien && o->Health < 1000 && o->ExpiryTime == 0) {
        o->ExpiryTime = static_cast<int32_t>(GetTickCount());
      }
    }
    if (frames % 32 == 0) {
      const TVornGameObject& at = *world.Objects[0];
      EmitParticles(&world, 500, WanderParticle, 0, 0, 40, 10,
                    world.Sprites[TKorvaneWorld::SpriteSparkle].get(), at.X + 75, at.Y - 120,
                    40, static_cast<int32_t>(GetTickCount() + 1000), 0, 50);
    }
    Hold(autopilot::ChooseKeys(world));
    state.ResumeTiming();
    Frame();
    ++frames;
  }
  sparks += Count(world, TKorvaneWorld::KindSpark);
  objects += world.ObjectCount();
  Hold(0);
  state.counters["sparks"] = sparks / static_cast<double>(frames);
  state.counters["moving_objects"] = objects / static_cast<double>(frames);
  state.counters["aliens"] = Count(world, TKorvaneWorld::KindSmallAlien) +
                             Count(world, TKorvaneWorld::KindLargeAlien);
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeavyFightFrame)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
