// The child process over posix_spawnp, its input pipe and its end (POSIX).
#include "platform/pipe_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace platform {

struct PipeProcess::Child {
  pid_t pid = -1;
  int pipe = -1;  // the writing end of the child's input
};

PipeProcess::PipeProcess() = default;

PipeProcess::~PipeProcess() { Stop(); }

bool PipeProcess::OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty entry names the working folder.
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool PipeProcess::Start(const std::vector<std::string>& arguments, std::string* error) {
  if (arguments.empty()) {
    *error = "no program to start";
    return false;
  }
  name_ = arguments.front();
  // A child that stops early must not end this process with SIGPIPE: the write
  // fails instead, and the caller reports it.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the read end becomes the child's input; both ends close on exec.
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    *error = spawned == ENOENT ? name_ + " was not found on PATH"
                               : "cannot start " + name_ + ": " + std::strerror(spawned);
    return false;
  }
  child_ = std::make_unique<Child>(Child{pid, ends[1]});
  return true;
}

bool PipeProcess::Write(const void* bytes, size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0 && child_ != nullptr && child_->pipe >= 0) {
    const ssize_t written = write(child_->pipe, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    size -= static_cast<size_t>(written);
  }
  return size == 0;
}

void PipeProcess::Stop() {
  ClosePipe();
  if (child_ == nullptr) return;
  kill(child_->pid, SIGTERM);
  std::string how;
  Wait(&how);
}

int PipeProcess::Wait(std::string* how) {
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child_->pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  child_.reset();
  if (waited < 0) {
    *how = std::string("could not be waited for: ") + std::strerror(errno);
    return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  *how = std::string("was ended by signal ") + std::to_string(WTERMSIG(status));
  return -1;
}

void PipeProcess::ClosePipe() {
  if (child_ == nullptr || child_->pipe < 0) return;
  close(child_->pipe);
  child_->pipe = -1;
}

}  // namespace platform
