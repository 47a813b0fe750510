// Where the show looks for its data set on Windows, as a user there expects: in
// res.vnt (or res\) beside vantaris.exe wherever it was unzipped, with no
// installed folder elsewhere, and every place named the Windows way: a drive or
// a server share, backslashes, each place once.
#include "io/data_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/xf.h"
#include "support/test_files.h"

namespace {

struct ProgramCase {
  const char* programFolder;
  std::vector<std::string> dataFolders;
};

const ProgramCase kProgramCases[] = {
    {"C:\\Games\\Vantaris\\", {"C:\\Games\\Vantaris\\res"}},
    {"D:\\", {"D:\\res"}},
    {"\\\\nas\\demos\\vantaris-1.0.0-windows-x64\\", {"\\\\nas\\demos\\vantaris-1.0.0-windows-x64\\res"}},
    {"C:/Users/Ann/Downloads/vantaris/", {"C:\\Users\\Ann\\Downloads\\vantaris\\res"}},
    {"", {}},
};

TEST(WindowsDataPlaces, TheDataSetIsLookedForBesideTheProgramOnly) {
  for (const ProgramCase& c : kProgramCases) {
    SCOPED_TRACE(c.programFolder);
    EXPECT_EQ(ProgramDataFolders(c.programFolder), c.dataFolders);
  }
}

// A search list and how it is named; "{here}" stands for the working folder,
// "{drive}" for its drive.
struct DescribeCase {
  std::vector<std::string> searchList;
  const char* description;
};

const DescribeCase kDescribeCases[] = {
    {{"res"}, "{here}\\res\\ or {here}\\res.vnt"},
    {{"D:\\Demos\\Vantaris\\res"}, "D:\\Demos\\Vantaris\\res\\ or D:\\Demos\\Vantaris\\res.vnt"},
    {{"D:/Demos/Vantaris/res"}, "D:\\Demos\\Vantaris\\res\\ or D:\\Demos\\Vantaris\\res.vnt"},
    {{"\\\\nas\\demos\\res"}, "\\\\nas\\demos\\res\\ or \\\\nas\\demos\\res.vnt"},
    {{"\\srv\\a.b\\data"}, "{drive}\\srv\\a.b\\data\\ or {drive}\\srv\\a.b\\data.vnt"},
    {{"up\\..\\more"}, "{here}\\more\\ or {here}\\more.vnt"},
    {{"store\\res.arc"}, "{here}\\store\\res.arc\\ or {here}\\store\\res.arc"},
    // Started from its own folder (a double-click does): the working folder's
    // res and the one beside the program are one place.
    {{"res", "{here}\\res"}, "{here}\\res\\ or {here}\\res.vnt"},
    {{"data", "res", "{here}\\res"}, "{here}\\data\\ or {here}\\data.vnt, {here}\\res\\ or {here}\\res.vnt"},
};

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

class WindowsDataPlacesInAFolder : public ::testing::Test {
 protected:
  WindowsDataPlacesInAFolder() : dir_(true) {}
  void TearDown() override { XF_Shutdown(); }

  std::string Here() const { return dir_.Path().lexically_normal().string(); }
  std::string Filled(const std::string& text) const {
    return Replaced(Replaced(text, "{here}", Here()), "{drive}", Here().substr(0, 2));
  }

  TempDir dir_;
};

TEST_F(WindowsDataPlacesInAFolder, PlacesAreNamedWithTheirDriveAndBackslashesOnceEach) {
  for (const DescribeCase& c : kDescribeCases) {
    std::vector<std::string> searchList;
    for (const std::string& folder : c.searchList) searchList.push_back(Filled(folder));
    SCOPED_TRACE(searchList.back());
    EXPECT_EQ(DescribeSearchList(searchList), Filled(c.description));
  }
}

TEST_F(WindowsDataPlacesInAFolder, MissingDataSetStartedBesideTheProgramNamesItsFolderOnce) {
  XF_SetSearchPath(Filled("res;{here}\\res").c_str());
  EXPECT_EQ(MissingDataLine("filter.pfarc"),
            Filled("the data set is missing: \"filter.pfarc\" is in none of {here}\\res\\ or {here}\\res.vnt"));
}

}  // namespace
