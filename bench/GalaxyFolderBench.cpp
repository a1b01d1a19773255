// F5 on the start screen with a full player folder: the first reading of 1000 system files, and a
// reload in which none of them changed (only sizes and times are looked at).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DevLog.h"
#include "scene/GalaxyCatalog.h"

namespace sky {
namespace {

std::filesystem::path FullFolder() {
  const auto dir = std::filesystem::temp_directory_path() / "skyloom-folder-bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < GalaxyCatalog::kMaxPlayerFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "System %04zu", i);
    std::ofstream(dir / (std::string(name) + ".json"))
        << R"({"name": ")" << name << R"(", "bodies": [
  {"name": "Star", "mass": 3000, "diameter": 500, "look": {"kind": "star", "color": [1, 0.9, 0.6]}},
  {"name": "Rock", "parent": 0, "mass": 10, "diameter": 100, "orbit": {"majorDiameter": 5000, "rpm": 2}},
  {"name": "Moon", "parent": 1, "mass": 1, "diameter": 20, "orbit": {"majorDiameter": 400, "rpm": 6}}]})";
  }
  return dir;
}

void BM_PlayerFolderFirstReading(benchmark::State& state) {
  const auto dir = FullFolder();
  for (auto _ : state) {
    state.PauseTiming();
    GalaxyCatalog::LoadFolder((dir / "none").string());  // forgets the last reading
    state.ResumeTiming();
    benchmark::DoNotOptimize(GalaxyCatalog::LoadFolder(dir.string()));
  }
  DevLog::Clear();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayerFolderFirstReading)->Unit(benchmark::kMillisecond);

void BM_PlayerFolderReloadUnchanged(benchmark::State& state) {
  const auto dir = FullFolder();
  GalaxyCatalog::LoadFolder(dir.string());
  for (auto _ : state) benchmark::DoNotOptimize(GalaxyCatalog::LoadFolder(dir.string()));
  DevLog::Clear();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayerFolderReloadUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
