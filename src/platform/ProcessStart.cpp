#include "platform/ProcessStart.h"

// The Windows twin is windows/ProcessStart.cpp.
#ifndef _WIN32

namespace sky {

std::vector<std::string> ProcessStart::Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace sky

#endif
