#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace ripen::app {

namespace {

constexpr const char* kUsage =
    "usage: ripen [--help]\n"
    "  --help    show this text\n";

}  // namespace

int runCommandLine(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace ripen::app
