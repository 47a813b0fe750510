/*
 * Dispatches a tool's command line to the first ToolCommand whose name and argument count both
 * match. --help or -h prints the usage, and each failure is one "TOOL: reason" line on stderr with
 * exit code 1.
 */
#include "writers/tool_command.h"

#include <cstdio>

namespace {

int Fail(const char* tool, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", tool, reason.c_str());
  return 1;
}

}  // namespace

int RunToolCommand(const char* tool, const char* usage, std::span<const ToolCommand> commands, int argc,
                   char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(usage, stdout);
    return 0;
  }
  for (const ToolCommand& known : commands) {
    // argc counts the tool and the command, so `TOOL NAME A B` has argc 4 for an argumentCount of
    // 2; a matching name with the wrong count keeps searching.
    if (command != known.name || argc != known.argumentCount + 2) continue;
    std::string error;
    return known.run(argv + 2, &error) ? 0 : Fail(tool, error);
  }
  const std::string seeHelp = std::string(" (see ") + tool + " --help)";
  return Fail(tool, command.empty() ? "no command given" + seeHelp
                                    : "wrong command or arguments: " + command + seeHelp);
}
