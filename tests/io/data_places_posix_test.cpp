// The data places of an installed POSIX program: Debian's layout for games
// (the data in ../share/games/vantaris beside games/, then where the build meant
// to install it), and the places named with '/' as people there read them.
#include <string>
#include <vector>

#include "io/data_places.h"
#include "io/xf.h"
#include "xf_test_support.h"

namespace {

using DataPlacesTest = XfTest;

// The program folder "/opt/vt/games/" leads to its parent joined with "share/games/vantaris/res".
// The second place is only checked for being absolute and for its tail, because its prefix comes
// from where the build was set to install.
TEST_F(DataPlacesTest, DataFolderBesideTheProgramFollowsDebiansLayoutForGames) {
  const std::vector<std::string> folders = ProgramDataFolders("/opt/vt/games/");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "/opt/vt/share/games/vantaris/res");
  EXPECT_EQ(folders[1].front(), '/');
  EXPECT_TRUE(folders[1].ends_with("/share/games/vantaris/res")) << folders[1];
}

TEST_F(DataPlacesTest, WithoutTheProgramFolderOnlyTheInstalledFolderIsSearched) {
  // An empty program folder adds nothing of its own, so only the install folder is left.
  const std::vector<std::string> folders = ProgramDataFolders("");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(folders[0].ends_with("/share/games/vantaris/res")) << folders[0];
}

TEST_F(DataPlacesTest, SearchListIsDescribedAsAbsoluteFoldersAndArchives) {
  // Relative places are expected under the test folder, normalised, so "up/../more" reads as here
  // + "/more".
  const std::string here = dir_.Path().lexically_normal().string();
  // Each place reads as a folder or an archive. ".vnt" is added unless the last part already has
  // an extension: "res.arc" stays as it is, while "a.b/data" becomes "data.vnt" because its dot is
  // in a folder above.
  EXPECT_EQ(DescribeSearchList({"res", "/srv/a.b/data", "/srv/x/res.arc", "up/../more"}),
            here + "/res/ or " + here + "/res.vnt, /srv/a.b/data/ or /srv/a.b/data.vnt, " +
                "/srv/x/res.arc/ or /srv/x/res.arc, " + here + "/more/ or " + here + "/more.vnt");
}

TEST_F(DataPlacesTest, MissingDataSetIsOneLineNamingEveryPlace) {
  // The ';' splits the search path into two places, and the line names them in that order.
  XF_SetSearchPath("data;res");
  const std::string line = MissingDataLine("filter.pfarc");
  const std::string here = dir_.Path().lexically_normal().string();
  EXPECT_EQ(line, "the data set is missing: \"filter.pfarc\" is in none of " + here + "/data/ or " + here +
                      "/data.vnt, " + here + "/res/ or " + here + "/res.vnt");
  // Once the archive of "res" holds the file, nothing is missing and the line is empty.
  WriteArchive("res.vnt", {FileItem("filter.pfarc", "found")});
  EXPECT_EQ(MissingDataLine("filter.pfarc"), "");
}

TEST_F(DataPlacesTest, FoldersThatAreOnePlaceAreNamedOnce) {
  const std::string here = dir_.Path().lexically_normal().string();
  // Every spelling of the res folder normalises to here + "/res" and is named once, at its first
  // position.
  EXPECT_EQ(DescribeSearchList({"res", here + "/res", "./res", "data/../res", "more"}),
            here + "/res/ or " + here + "/res.vnt, " + here + "/more/ or " + here + "/more.vnt");
}

}  // namespace
