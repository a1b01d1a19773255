#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "platform/Application.h"
#include "platform/ProcessStart.h"
#include "platform/MainLoop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = sky::ProcessStart::Arguments(argc, argv);
  sky::CommandLine options;
  std::string error;
  if (!options.Parse(args, error)) {
    std::fprintf(stderr, "skyloom: %s\n%s", error.c_str(), sky::CommandLine::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", sky::CommandLine::Usage().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("skyloom %s\n", sky::Application::Version().c_str());
    return 0;
  }
  // In a browser the frames run after main has returned: the runner lives on (for the page's
  // lifetime) instead of going with this frame.
  if (sky::MainLoop::ReturnsBeforeFrames()) return (new sky::GameRunner(std::move(options)))->Run();
  return sky::GameRunner(std::move(options)).Run();
}
