// Command-line options, asked for where they are needed rather than parsed into a
// table: `FindOption` says whether and where an option stands, `GetArgument`
// reads the argument vector. Options take one '-' or '/' prefix and are compared
// without regard to case; a value is the argument that follows the option.
#pragma once

// Keeps the process's argument vector (main calls this first; tests set their own).
void SetArguments(int argc, char** argv);

// The argument at index (taken modulo 256) if it is below argc, otherwise null.
const char* GetArgument(int index);

// The index (1 to 255) of the argument holding option `name` followed by at least
// `valueCount` more arguments, or 0 when absent.
int FindOption(const char* name, int valueCount);
