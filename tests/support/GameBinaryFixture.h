#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace sky::test {

// The build's own binary, unless SKYLOOM_BIN points at another (an installed one).
inline std::string GameBinary() {
  const char* bin = std::getenv("SKYLOOM_BIN");
  return bin ? bin : SKYLOOM_BIN_PATH;
}

struct GameRun {
  int status = -1;               // the exit status; -1 when the game did not exit by itself
  std::vector<std::string> log;  // the "log: " lines, prefix removed
  std::string out, err;
};

// Runs the real game binary on scripts in a folder of the test's own, and reads what it wrote.
class GameBinaryFixture : public ::testing::Test {
 protected:
  explicit GameBinaryFixture(std::string prefix) : prefix(std::move(prefix)) {}

  void SetUp() override {
    binary = GameBinary();
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    dir = UniqueTempDir(prefix);
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  std::string File(const std::string& name) const {
    const std::u8string path = (dir / name).u8string();
    return std::string(path.begin(), path.end());
  }

  // `env` is "NAME=value ..." for the game's environment; `options` go before the folders and the
  // script. Both are split into words as a shell would, single quotes grouping.
  GameRun Play(const std::string& script, const std::string& options, const std::string& env = "") const {
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> argv{binary};
    for (std::string& word : ChildProcess::SplitWords(options)) argv.push_back(std::move(word));
    argv.insert(argv.end(), {"--data", File("data"), "--cache", File("cache"), "--script", File("script.txt")});
    return Launch(argv, ChildProcess::SplitEnvironment(env));
  }
  // The binary with exactly these arguments (argv[0] included).
  GameRun Launch(const std::vector<std::string>& argv, const ChildProcess::Environment& env = {}) const {
    GameRun r;
    r.status = ChildProcess::Run(argv, env, File("out.txt"), File("err.txt"));
    r.out = Slurp(File("out.txt"));
    r.err = Slurp(File("err.txt"));
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("log: ", 0) == 0) r.log.push_back(line.substr(5));
    }
    return r;
  }

  nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(Slurp(File(name))); }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The object at "Parent/Child/..." in a dump's object tree.
  static const nlohmann::json* Find(const nlohmann::json& objects, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const nlohmann::json& o : objects) {
      if (o["name"] != head) continue;
      if (slash == std::string::npos) return &o;
      return Find(o["children"], path.substr(slash + 1));
    }
    return nullptr;
  }
  static const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    for (const nlohmann::json& c : object["components"])
      if (c["type"] == type) return &c;
    return nullptr;
  }
  // Objects named `name` anywhere in the tree.
  static int Count(const nlohmann::json& objects, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& o : objects) n += (o["name"] == name) + Count(o["children"], name);
    return n;
  }
  // Log lines starting with `prefix`.
  static int Count(const std::vector<std::string>& log, const std::string& prefix) {
    int n = 0;
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
  }

  std::string binary;
  std::filesystem::path dir;

 private:
  std::string prefix;
};

}  // namespace sky::test
