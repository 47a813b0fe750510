// A program run as a child process that reads what we write into its standard
// input through a pipe (the capture's video encoder). The program is found on
// PATH and started with its arguments as given, never through a shell, so no
// file name is ever taken for shell syntax.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class PipeProcess {
 public:
  PipeProcess();
  // A child still running is stopped and waited for.
  ~PipeProcess();
  PipeProcess(const PipeProcess&) = delete;
  PipeProcess& operator=(const PipeProcess&) = delete;

  // True when a program called `name` can be started: an executable file in one
  // of PATH's folders (on Windows also the program's own folder, and `name`
  // with one of PATHEXT's endings).
  static bool OnPath(const std::string& name);

  // Starts `arguments`[0] with the rest as its arguments. False, with `error`
  // saying why ("ffmpeg was not found on PATH"), when it could not start.
  bool Start(const std::vector<std::string>& arguments, std::string* error);

  // Writes all of `bytes`, waiting while the child catches up. False when the
  // child no longer reads (it has stopped).
  bool Write(const void* bytes, size_t size);

  // Closes the pipe, so that the child sees the end of its input, and waits for
  // it. True when it exited with code 0; otherwise `error` says how it ended.
  bool Finish(std::string* error);

  // Stops a running child (SIGTERM; on Windows, it is terminated) and waits
  // for it.
  void Stop();

  bool Running() const { return child_ != nullptr; }

 private:
  // The running child and the writing end of its input, in the system's own
  // terms (pipe_process.cpp; windows/pipe_process.cpp).
  struct Child;

  // Waits for the child and forgets it; its exit code, or -1 with `how` set
  // when it did not exit.
  int Wait(std::string* how);
  void ClosePipe();

  std::unique_ptr<Child> child_;
  std::string name_;
};

}  // namespace platform
