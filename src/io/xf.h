// XF: the read-only file system that every data file of the show comes through.
//
// A name such as "p\pict01_t.jpg" is looked up under each directory of the search
// list in turn, either as a plain file on disk or inside "XDA " archive files,
// where each directory component of the path may be an archive (default extension
// "vnt") and archives hold further archives as subdirectories. Files are read
// through small integer handles (1 to 128; 0 = none) within the bounds of the one
// file, whether it lies on disk or inside an archive.
//
// On this system a disk open turns '\' into '/' and, when no file has exactly
// the name asked for, matches each folder and file name without regard to case.
// Archives that point outside themselves, or nest into themselves, are refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Builds the search list from the command line: the `rootpath` option's
// ';'-separated directories, then "res"; then the data folders beside the
// program (data_places.h), so that an installed show finds its data from any
// working folder.
void XF_Init();

// Replaces the search list with `text` (';' separates directories). 0 for null.
int XF_SetSearchPath(const char* text);

// The search list, in the order it is searched.
const std::vector<std::string>& XF_SearchList();

// Opens `name` under the first search directory that has it; 0 when none does.
int XF_Open(const char* name);

// Opens one path: a disk file, or archive components separated by '\'.
int XF_OpenPath(const char* path);

// True when exactly `count` bytes were read (there are no partial reads).
bool XF_Read(void* buffer, uint32_t count, int handle);

// True when the position was set to `offset` (at most the file's size).
bool XF_Seek(int handle, uint32_t offset);

// True when the position was set to size - `distance`.
bool XF_SeekEnd(int handle, int32_t distance);

// The read position, or 0 for an invalid or closed handle.
uint32_t XF_Tell(int handle);

// The next byte, sign-extended, or -1 on failure.
int XF_GetChar(int handle);

// The stdio stream behind a handle (null when there is none). Inside an archive
// it runs on past the file's end: read through XF_Read to stay within the file.
FILE* XF_GetStream(int handle);

// True when an open handle was closed.
bool XF_Close(int handle);

// Forgets every archive read so far, so that the next open reads each one's
// header and directory from disk again (it may have been rewritten since), and
// tells its damage again; open handles go on reading what they opened.
void XF_ForgetArchives();

// Closes every handle and forgets every archive read so far, as at the end of
// the run; the search list stays. Tests use it to start from a clean table.
void XF_Shutdown();
