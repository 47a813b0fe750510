// The command line the archive tools share: `TOOL COMMAND ARG...`, a --help that
// prints the usage, and every error as one line "TOOL: reason" with exit code 1,
// so that scripts can tell success from failure the same way for each tool.
#pragma once

#include <span>
#include <string>

// One command of a tool: `name` followed by exactly `argumentCount` arguments.
// `run` gets those arguments; false with `*error` set when it fails.
struct ToolCommand {
  const char* name;
  int argumentCount;
  bool (*run)(char** arguments, std::string* error);
};

// Runs the command that argv names, or prints `usage` for --help or -h; returns
// the process's exit code.
int RunToolCommand(const char* tool, const char* usage, std::span<const ToolCommand> commands, int argc,
                   char** argv);
