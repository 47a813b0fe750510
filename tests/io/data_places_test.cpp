// Finding the data set beyond the working folder: archives under folders whose
// names hold a '.' and the order XF_Init puts the data folders beside the program
// in. Where those folders are and how the places are named is each system's own:
// data_places_posix_test.cpp here, tests/windows/data_places_test.cpp there.
#include <string>
#include <vector>

#include "base/options.h"
#include "io/data_places.h"
#include "io/xf.h"
#include "platform/program_folder.h"
#include "xf_test_support.h"

namespace {

using DataPlacesTest = XfTest;

// A search folder and the archive file that must serve it.
struct ArchiveCase {
  const char* searchFolder;
  const char* archiveFile;
};

// A '.' in a folder above the archive (a temporary folder, "..") is no extension
// of the archive's own name; an archive name with its own extension is kept.
constexpr ArchiveCase kArchiveCases[] = {
    {"tmp.x2/res", "tmp.x2/res.vnt"},
    {"one.two/three.four/data", "one.two/three.four/data.vnt"},
    {"up/../data", "data.vnt"},
    {"store/res.arc", "store/res.arc"},
};

TEST_F(DataPlacesTest, ArchiveIsFoundWhateverTheFoldersAboveItAreNamed) {
  for (const ArchiveCase& c : kArchiveCases) {
    SCOPED_TRACE(c.searchFolder);
    XF_Shutdown();
    dir_.Write("up/.keep", "");
    WriteArchive(c.archiveFile, {FileItem("filter.pfarc", c.archiveFile)});
    XF_SetSearchPath(c.searchFolder);
    EXPECT_EQ(Content("filter.pfarc"), c.archiveFile);
  }
}

TEST_F(DataPlacesTest, ArchiveUnderAnAbsoluteFolderWithADotIsFound) {
  WriteArchive("a.b/res.vnt", {FileItem("filter.pfarc", "absolute")});
  XF_SetSearchPath((dir_.Path() / "a.b/res").string().c_str());
  EXPECT_EQ(Content("filter.pfarc"), "absolute");
}

TEST_F(DataPlacesTest, InitSearchesTheCommandLineFirstThenBesideTheProgram) {
  char program[] = "vantaris", option[] = "-rootpath", value[] = "data;more";
  char* argv[] = {program, option, value};
  SetArguments(3, argv);
  XF_Init();
  SetArguments(0, nullptr);
  std::vector<std::string> expected = {"data", "more", "res"};
  for (const std::string& folder : ProgramDataFolders(platform::ProgramFolder())) expected.push_back(folder);
  EXPECT_EQ(XF_SearchList(), expected);
}

}  // namespace
