// How the scene library allocates: each record by itself, cleared, and without
// exceptions, so that running out of memory becomes the result code 1.
#pragma once

#include <new>

// A new record with every field zero (value-initialised), or null.
template <typename Record>
Record* NewCleared() {
  return new (std::nothrow) Record{};
}

// A new zeroed array of `count` records, or null.
template <typename Record>
Record* NewClearedArray(int count) {
  return new (std::nothrow) Record[count]{};
}

// An owned copy of a zero-terminated name, or null when out of memory.
char* CopyName(const char* name);
