// The data folders beside the program, from its real folder and from where it
// was built to be installed; the words that name the places of a search list.
#include "io/data_places.h"

#include <algorithm>
#include <filesystem>

#include "io/disk_file.h"
#include "io/xf_archive.h"
#include "io/xf.h"

namespace {

namespace fs = std::filesystem;

// Set by the build: the data folder seen from the program's folder once
// installed, and the installed data folder itself, empty where a program has
// no fixed place to be installed in (on Windows it lies wherever it was unzipped).
constexpr const char* kDataBesideProgram = VANTARIS_DATA_BESIDE_PROGRAM;
constexpr const char* kInstalledData = VANTARIS_INSTALLED_DATA;

// A search folder under `dataFolder`: the data set is its "res" folder or "res.vnt".
std::string ResUnder(const fs::path& dataFolder) { return NormalDiskPath((dataFolder / "res").string()); }

}  // namespace

std::vector<std::string> ProgramDataFolders(const std::string& programFolder) {
  std::vector<std::string> folders;
  if (!programFolder.empty()) folders.push_back(ResUnder(fs::path(programFolder) / kDataBesideProgram));
  if (*kInstalledData == '\0') return folders;
  const std::string installed = ResUnder(kInstalledData);
  if (folders.empty() || folders.front() != installed) folders.push_back(installed);
  return folders;
}

std::string DescribeSearchList(const std::vector<std::string>& searchList) {
  std::string text;
  // Two folders of the list may be one place (the working folder's "res" when
  // the program was started from its own folder): it is named once.
  std::vector<fs::path> named;
  for (const std::string& folder : searchList) {
    const fs::path where = NormalDiskPath(AbsoluteDiskPath(folder));
    if (std::find(named.begin(), named.end(), where) != named.end()) continue;
    named.push_back(where);
    if (!text.empty()) text += ", ";
    // An empty folder opens names as they are: the working folder's own files.
    text += folder.empty() ? where.string() : (where / "").string() + " or " + XfArchiveFileName(where.string());
  }
  return text;
}

std::string MissingDataLine(const char* name) {
  if (const int handle = XF_Open(name)) {
    XF_Close(handle);
    return {};
  }
  return std::string("the data set is missing: \"") + name + "\" is in none of " +
         DescribeSearchList(XF_SearchList());
}
