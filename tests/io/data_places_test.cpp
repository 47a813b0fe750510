// Finding the data set beyond the working folder: archives under folders whose
// names hold a '.', the data folders beside the program, the order XF_Init puts
// them in, and the one line that names every place when the data set is missing.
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

TEST_F(DataPlacesTest, DataFolderBesideTheProgramFollowsDebiansLayoutForGames) {
  const std::vector<std::string> folders = ProgramDataFolders("/opt/vt/games/");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "/opt/vt/share/games/vantaris/res");
  EXPECT_EQ(folders[1].front(), '/');
  EXPECT_TRUE(folders[1].ends_with("/share/games/vantaris/res")) << folders[1];
}

TEST_F(DataPlacesTest, WithoutTheProgramFolderOnlyTheInstalledFolderIsSearched) {
  const std::vector<std::string> folders = ProgramDataFolders("");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(folders[0].ends_with("/share/games/vantaris/res")) << folders[0];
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

TEST_F(DataPlacesTest, SearchListIsDescribedAsAbsoluteFoldersAndArchives) {
  const std::string here = dir_.Path().lexically_normal().string();
  EXPECT_EQ(DescribeSearchList({"res", "/srv/a.b/data", "/srv/x/res.arc", "up/../more"}),
            here + "/res/ or " + here + "/res.vnt, /srv/a.b/data/ or /srv/a.b/data.vnt, " +
                "/srv/x/res.arc/ or /srv/x/res.arc, " + here + "/more/ or " + here + "/more.vnt");
}

TEST_F(DataPlacesTest, MissingDataSetIsOneLineNamingEveryPlace) {
  XF_SetSearchPath("data;res");
  const std::string line = MissingDataLine("filter.pfarc");
  const std::string here = dir_.Path().lexically_normal().string();
  EXPECT_EQ(line, "the data set is missing: \"filter.pfarc\" is in none of " + here + "/data/ or " + here +
                      "/data.vnt, " + here + "/res/ or " + here + "/res.vnt");
  WriteArchive("res.vnt", {FileItem("filter.pfarc", "found")});
  EXPECT_EQ(MissingDataLine("filter.pfarc"), "");
}

}  // namespace
