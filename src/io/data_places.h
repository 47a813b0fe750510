// Where the show's data set is looked for beyond the command line's folders, and
// the one line that names every place looked in when it is nowhere.
//
// After the search list the show itself builds ("-rootpath" folders, then "res"
// in the working folder) come the data folder found from the program's own real
// folder (its "../share/games/vantaris": where an install, a Debian package
// unpacked anywhere and the build tree all keep it) and, last, the folder the
// program was built to be installed in.
#pragma once

#include <string>
#include <vector>

// The search folders that follow "res" for a program lying in `programFolder`
// (empty when unknown). Each names "<folder>/" for loose files and
// "<folder>.vnt" for the archive, as "res" does.
std::vector<std::string> ProgramDataFolders(const std::string& programFolder);

// The places a search list stands for, as people read them: each folder made
// absolute, "<folder>/ or <folder>.vnt", joined by ", ".
std::string DescribeSearchList(const std::vector<std::string>& searchList);

// Empty when `name` opens through XF's search list; otherwise one line saying
// the data set is missing and naming every place looked in.
std::string MissingDataLine(const char* name);
