// Disk files for XF. Data names use '\' between folders, as the show's data was
// laid out on Windows; here it becomes '/'. When no file has exactly the name
// asked for, each folder and file name along the path is matched without regard
// to case, so data copied from a Windows machine is found as it was there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The disk path of the regular file that `name` names, or empty when none does.
std::string FindDiskFile(const std::string& name);

// Opens the regular file `path` ("rb") and gives its size; null when it cannot be
// opened, is not a regular file, or is too large for 32-bit offsets.
FILE* OpenDiskFile(const std::string& path, uint32_t* size);

// The current directory joined with `path`, which stays as it is when absolute.
std::string AbsoluteDiskPath(const std::string& path);

// `path` with "." and ".." resolved and the system's own separators, a server's
// share on Windows ("\\nas\demos") kept whole.
std::string NormalDiskPath(const std::string& path);
