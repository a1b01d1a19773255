#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/Scene.h"
#include "platform/sdl/EngineBackends.h"

namespace sky {
class UniverseManager;
class Object;
}  // namespace sky

namespace sky::bench {

// The game as GameRunner composes it (the engine registers every system itself), headless or in
// a window, on the start screen until a system is chosen.
struct BenchGame {
  // A window is width x height points, vsync off.
  explicit BenchGame(unsigned seed = 7, bool window = false, int width = 1280, int height = 720);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  Object* FindNamed(const std::string& name) const;
  // Presses the named button; false when the scene has none.
  bool Press(const std::string& buttonName);
  // Into the Sol galaxy; false when it is not there (no data/ beside the binary, for one).
  bool EnterSol();
  // Deploys n satellites round the body in focus, a few a frame as a player holding Fire does,
  // so that each batch has left the host's centre before the next arrives; then runs the first
  // frames of the last ones. Returns how many the body in focus has now.
  std::size_t Deploy(int n);
  std::size_t Satellites() const;

  Scene scene;
  EngineBackends backends;
  UniverseManager* um = nullptr;
};

// Fails the benchmark with a message unless `have` reaches `want`, so that a run without the
// game's data never prints figures for satellites it does not have; true when it may go on.
bool Require(benchmark::State& state, std::size_t have, std::size_t want, const char* what);

}  // namespace sky::bench
