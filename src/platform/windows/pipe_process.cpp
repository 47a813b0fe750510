// The child process over CreateProcessW, its input pipe and its end (Windows).
// Names and arguments arrive in UTF-8 and go to the system in UTF-16.
#include "platform/pipe_process.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/program_folder.h"

namespace platform {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

std::string Variable(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : otherwise;
}

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The names `name` may have on disk: as given when it has an ending, otherwise
// with each of PATHEXT's endings, as the command prompt tries them.
std::vector<std::string> Spellings(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos) return {name};
  std::vector<std::string> spellings;
  std::istringstream endings(Variable("PATHEXT", ".COM;.EXE;.BAT;.CMD"));
  std::string ending;
  while (std::getline(endings, ending, ';')) {
    if (!ending.empty()) spellings.push_back(name + ending);
  }
  return spellings;
}

// The program's own folder, then PATH's folders (';'-separated, perhaps
// quoted): the full name of the first file found, or empty.
std::string FindProgram(const std::string& name) {
  std::vector<std::string> folders{ProgramFolder()};
  std::istringstream path(Variable("PATH", ""));
  std::string folder;
  while (std::getline(path, folder, ';')) {
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) folders.push_back(folder + "\\");
  }
  for (const std::string& where : folders) {
    for (const std::string& spelling : Spellings(name)) {
      if (IsFile(where + spelling)) return where + spelling;
    }
  }
  return {};
}

// One argument quoted so that the child's runtime splits it back as it was
// (the rules of CommandLineToArgvW): backslashes are doubled only before a quote.
void AppendQuoted(const std::wstring& argument, std::wstring* line) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    *line += argument;
    return;
  }
  *line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line->append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    *line += c;
  }
  line->append(backslashes * 2, L'\\');
  *line += L'"';
}

std::wstring CommandLine(const std::vector<std::string>& arguments) {
  std::wstring line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += L' ';
    AppendQuoted(Wide(argument), &line);
  }
  return line;
}

}  // namespace

struct PipeProcess::Child {
  HANDLE process = nullptr;
  HANDLE pipe = nullptr;  // the writing end of the child's input
};

PipeProcess::PipeProcess() = default;

PipeProcess::~PipeProcess() { Stop(); }

bool PipeProcess::OnPath(const std::string& name) { return !FindProgram(name).empty(); }

bool PipeProcess::Start(const std::vector<std::string>& arguments, std::string* error) {
  if (arguments.empty()) {
    *error = "no program to start";
    return false;
  }
  name_ = arguments.front();
  const std::string program = FindProgram(name_);
  if (program.empty()) {
    *error = name_ + " was not found on PATH";
    return false;
  }
  // Only the reading end is inherited; the child shares our output and errors.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    *error = "cannot make a pipe: " + SystemMessage(GetLastError());
    return false;
  }
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = readEnd;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  std::wstring line = CommandLine(arguments);
  const BOOL created = CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &started);
  const DWORD why = GetLastError();
  CloseHandle(readEnd);
  if (!created) {
    CloseHandle(writeEnd);
    *error = "cannot start " + name_ + ": " + SystemMessage(why);
    return false;
  }
  CloseHandle(started.hThread);
  child_ = std::make_unique<Child>(Child{started.hProcess, writeEnd});
  return true;
}

bool PipeProcess::Write(const void* bytes, size_t size) {
  const auto* next = static_cast<const char*>(bytes);
  while (size > 0 && child_ != nullptr && child_->pipe != nullptr) {
    DWORD written = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(child_->pipe, next, chunk, &written, nullptr)) return false;
    next += written;
    size -= written;
  }
  return size == 0;
}

void PipeProcess::Stop() {
  ClosePipe();
  if (child_ == nullptr) return;
  TerminateProcess(child_->process, 1);
  std::string how;
  Wait(&how);
}

int PipeProcess::Wait(std::string* how) {
  DWORD code = 0;
  const bool ended = WaitForSingleObject(child_->process, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(child_->process, &code);
  if (!ended) *how = "could not be waited for: " + SystemMessage(GetLastError());
  CloseHandle(child_->process);
  child_.reset();
  if (!ended) return -1;
  // A status with the top bit set is an exception that ended it (0xC0000005...).
  if (code > 0x7FFFFFFF) {
    char status[16];
    std::snprintf(status, sizeof status, "0x%08lX", static_cast<unsigned long>(code));
    *how = std::string("was ended by exception ") + status;
    return -1;
  }
  return static_cast<int>(code);
}

void PipeProcess::ClosePipe() {
  if (child_ == nullptr || child_->pipe == nullptr) return;
  CloseHandle(child_->pipe);
  child_->pipe = nullptr;
}

}  // namespace platform
