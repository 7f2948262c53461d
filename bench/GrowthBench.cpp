// How a world frame grows with what the world holds, on a started headless engine, against the
// empty engine frame in the same run: background objects far outside the view, moving objects
// on screen, wandering particles, rotatable 150 x 110 two-frame objects turning 5 degrees every
// frame beside the same objects standing still (32- and 16-bit strips), and the one frame in
// which 10 000 or 30 000 objects expire together.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/EngineClasses.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StripFiles.h"

namespace {

constexpr TColor kKey = RGB(0, 0, 0);

// A strip of frames, each an ellipse of its own shade on the key colour.
void WriteStrip(const std::string& name, int frames, int frameWidth, int height,
                TPixelFormat format) {
  test_support::WriteStrip(name, frames * frameWidth, height, format, [=](int x, int y) {
    const int frame = x / frameWidth;
    const double fx = (x % frameWidth + 0.5) / frameWidth - 0.5, fy = (y + 0.5) / height - 0.5;
    const bool inside = fx * fx + fy * fy * (1.4 + 0.3 * frame) < 0.22;
    return inside ? RGB(static_cast<BYTE>(60 + x % 150), static_cast<BYTE>(90 + y), 200) : kKey;
  });
}

// The headless host, the application and a started engine, made once for all benchmarks; the
// pictures stay in the folder.
struct Scene : test_support::HeadlessEngine {
  Scene() : HeadlessEngine("korvane-growth-bench", test_support::WorkFolder::Kept) {
    RandSeed(1);
    Start({.caption = "", .panelVisible = true, .showFPS = false});
    WriteStrip("star.bmp", 1, 5, 5, pf24bit);
    WriteStrip("mover.bmp", 1, 24, 24, pf32bit);
    WriteStrip("spark.bmp", 1, 4, 4, pf24bit);
    WriteStrip("craft32.bmp", 2, 150, 110, pf32bit);
    WriteStrip("craft16.bmp", 2, 150, 110, pf16bit);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

TVorn2dEngine& Engine() {
  return TheScene().Engine();
}

void Advance() {
  static_cast<host::HeadlessHost&>(host::CurrentHost()).AdvanceTicks(1);
  Engine().FLastTick = GetTickCount();
}

// Sprites 0 star, 1 mover, 2 spark, 3 craft (32 bits), 4 craft (16 bits).
std::unique_ptr<TVornGameWorld> NewWorld() {
  auto world =
      std::make_unique<TVornGameWorld>(GetTickCount(), &Engine(), 0, 0, 100000, 100000);
  world->AddSprite("star.bmp", 1, false, 10);
  world->AddSprite("mover.bmp", 1, false, 10);
  world->AddSprite("spark.bmp", 1, false, 10);
  world->AddSprite("craft32.bmp", 2, true, 5);
  world->AddSprite("craft16.bmp", 2, true, 5);
  return world;
}

// Frames of the world, each after `between` (untimed unless timed is set).
void RunFrames(benchmark::State& state, TVornGameWorld& world,
               const std::function<void()>& between = nullptr) {
  Engine().SetWorld(&world);
  for (auto _ : state) {
    if (between) between();
    Advance();
    if (Engine().DrawFrame() != S_OK) state.SkipWithError("frame failed");
  }
  state.counters["moving"] = world.ObjectCount();
  state.counters["background"] = world.BackCount();
  Engine().SetWorld(nullptr);
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  Engine().SetWorld(nullptr);
  for (auto _ : state) {
    Advance();
    if (Engine().DrawFrame() != S_OK) state.SkipWithError("frame failed");
  }
}
BENCHMARK(BM_EmptyEngineFrame);

void BM_FarBackground(benchmark::State& state) {
  auto world = NewWorld();
  for (int64_t i = 0; i < state.range(0); ++i) {
    world->AddObj(false, 5, 20000 + Random(60000), 20000 + Random(60000), 0, 0, 1, -1, 0);
  }
  RunFrames(state, *world);
}
BENCHMARK(BM_FarBackground)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_MoversOnScreen(benchmark::State& state) {
  auto world = NewWorld();
  for (int64_t i = 0; i < state.range(0); ++i) {
    world->AddObj(true, 1, Random(760), Random(560), 10, 1, 10, -1, 0);
    world->SetHeading(static_cast<int32_t>(i), Random(360), false);
    world->MoveForward(static_cast<int32_t>(i), 100000);
  }
  RunFrames(state, *world);
}
BENCHMARK(BM_MoversOnScreen)->Arg(10)->Arg(100)->Arg(1000);

void BM_Particles(benchmark::State& state) {
  auto world = NewWorld();
  EmitParticles(world.get(), static_cast<int32_t>(state.range(0)), WanderParticle, 3, 0, 250, 0,
                world->Sprites[2].get(), 400, 300, 2, 0, 0, 50);
  RunFrames(state, *world);
}
BENCHMARK(BM_Particles)->Arg(100)->Arg(1000)->Arg(10000);

// Objects of the 150 x 110 two-frame craft in view, turning 5 degrees every frame or still, from
// headings that are multiples of `phase` degrees. A full turn is flown before timing, so the
// turning ones meet only angles seen before: 72 of them with phase 5, all 360 with phase 1
// (more than the rotation budget holds for a strip this size).
void Craft(benchmark::State& state, int phase) {
  const int count = static_cast<int>(state.range(0));
  const int sprite = state.range(1) == 32 ? 3 : 4;
  const bool turning = state.range(2) != 0;
  auto world = NewWorld();
  for (int i = 0; i < count; ++i) {
    world->AddObj(true, 2, 20 + (i % 5) * 150, 20 + (i / 5) * 140, 0, sprite, 10, -1, 0);
    world->SetHeading(i, (i * 37 * phase) % 360, true);
  }
  auto turnAll = [&] {
    if (!turning) return;
    for (int i = 0; i < count; ++i) world->Turn(i, 5, true);
  };
  for (int frame = 0; frame < 72; ++frame) turnAll();
  RunFrames(state, *world, turnAll);
  state.counters["kept_MiB"] = static_cast<double>(RotationCacheBytes()) / (1 << 20);
}
void BM_Craft(benchmark::State& state) { Craft(state, 5); }
BENCHMARK(BM_Craft)
    ->ArgNames({"objects", "bits", "turning"})
    ->ArgsProduct({{1, 5, 20}, {32, 16}, {0, 1}});
void BM_CraftAtAllAngles(benchmark::State& state) { Craft(state, 1); }
BENCHMARK(BM_CraftAtAllAngles)->ArgNames({"objects", "bits", "turning"})->Args({20, 32, 1});

// The frame in which every one of N objects of the moving layer expires; the objects are made
// (off screen) outside the timing.
void BM_ExpiringTogether(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto world = NewWorld();
  Engine().SetWorld(world.get());
  for (auto _ : state) {
    state.PauseTiming();
    const int32_t expiry = static_cast<int32_t>(GetTickCount()) + 1;
    for (int i = 0; i < count; ++i) world->AddObj(true, 3, 5000 + i % 300, 5000, 0, 2, 1, -1, expiry);
    Advance();
    Advance();
    state.ResumeTiming();
    if (Engine().DrawFrame() != S_OK) state.SkipWithError("frame failed");
  }
  if (world->ObjectCount() != 0) state.SkipWithError("objects left after their expiry");
  Engine().SetWorld(nullptr);
}
BENCHMARK(BM_ExpiringTogether)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
