// Finding files: the search list, disk files against archive entries, nested
// archives, names that differ in case, and '\' in names on this system.
#include <string>

#include "base/options.h"
#include "io/xf.h"
#include "xf_test_support.h"

namespace {

using XfSearchTest = XfTest;

TEST_F(XfSearchTest, PlainFileUnderSearchDirectoryWinsOverArchiveEntry) {
  dir_.Write("res/filter.pfarc", "disk");
  WriteArchive("res.vnt", {FileItem("filter.pfarc", "archive")});
  EXPECT_EQ(Content("filter.pfarc"), "disk");
}

TEST_F(XfSearchTest, ArchiveNamedLikeSearchDirectoryServesWhenNoDiskFile) {
  WriteArchive("res.vnt", {FileItem("filter.pfarc", "archive")});
  EXPECT_EQ(Content("filter.pfarc"), "archive");
  EXPECT_EQ(Content("missing.pfarc"), "<none>");
}

TEST_F(XfSearchTest, RootpathDirectoriesComeBeforeRes) {
  dir_.Write("res/a.txt", "res a");
  dir_.Write("res/b.txt", "res b");
  dir_.Write("res/c.txt", "res c");
  dir_.Write("data/a.txt", "data a");
  dir_.Write("more/b.txt", "more b");
  // -rootpath takes a ';'-separated list searched ahead of res. So a.txt comes from data, b.txt
  // from more, and c.txt, found in neither, from res.
  char program[] = "vantaris", option[] = "-rootpath", value[] = "data;more";
  char* argv[] = {program, option, value};
  SetArguments(3, argv);
  XF_Init();
  // argv points at local arrays, so the arguments are cleared once XF_Init has read them.
  SetArguments(0, nullptr);
  EXPECT_EQ(Content("a.txt"), "data a");
  EXPECT_EQ(Content("b.txt"), "more b");
  EXPECT_EQ(Content("c.txt"), "res c");
}

TEST_F(XfSearchTest, WithoutRootpathOnlyResIsSearched) {
  dir_.Write("res/a.txt", "res a");
  // Without an empty entry in the list, a file in the current directory is never found.
  dir_.Write("a.txt", "current");
  SetArguments(0, nullptr);
  XF_Init();
  EXPECT_EQ(Content("a.txt"), "res a");
}

TEST_F(XfSearchTest, EmptyFirstDirectoryOpensNameAsItIs) {
  dir_.Write("a.txt", "current");
  dir_.Write("res/a.txt", "res a");
  // The empty first entry opens the name as given, relative to the current directory, before res
  // is tried.
  XF_SetSearchPath(";res");
  EXPECT_EQ(Content("a.txt"), "current");
}

TEST_F(XfSearchTest, ListEndsAtFirstEmptyNameAfterTheFirst) {
  dir_.Write("late/a.txt", "late");
  // The empty entry after res ends the list, so late is never searched, and res holds no a.txt.
  XF_SetSearchPath("res;;late");
  EXPECT_EQ(Content("a.txt"), "<none>");
}

TEST_F(XfSearchTest, SearchListLongerThan259CharactersIsKeptWhole) {
  // 200 + 1 + 100 characters make a 301-character folder, so the list with ";res" is 305 long and
  // its second entry still works.
  const std::string longFolder = std::string(200, 'x') + "/" + std::string(100, 'y');
  dir_.Write(longFolder + "/a.txt", "deep");
  dir_.Write("res/b.txt", "res b");
  EXPECT_EQ(XF_SetSearchPath((longFolder + ";res").c_str()), 1);
  EXPECT_EQ(Content("a.txt"), "deep");
  EXPECT_EQ(Content("b.txt"), "res b");
}

TEST_F(XfSearchTest, NullSearchListIsRefused) { EXPECT_EQ(XF_SetSearchPath(nullptr), 0); }

TEST_F(XfSearchTest, NestedArchiveEntryIsASubdirectory) {
  WriteArchive("res.vnt", {FolderItem("p", {FileItem("pict01_t.jpg", "picture")})});
  // Folder p inside res.vnt is reached as the first component of the name.
  EXPECT_EQ(Content("p\\pict01_t.jpg"), "picture");
}

TEST_F(XfSearchTest, ArchivesNestDeeply) {
  WriteArchive("res.vnt", {FolderItem("a", {FolderItem("b", {FolderItem("c", {FileItem("f", "deep")})})})});
  EXPECT_EQ(Content("a\\b\\c\\f"), "deep");
  // f sits only under c, so stopping one level short finds nothing.
  EXPECT_EQ(Content("a\\b\\f"), "<none>");
}

TEST_F(XfSearchTest, FolderEntryIsNotAFileAndFileEntryIsNotAFolder) {
  WriteArchive("res.vnt", {FolderItem("p", {FileItem("x", "x")}), FileItem("q", "q")});
  // q is a file entry, so it cannot be walked into as a folder, even though x exists under p.
  EXPECT_EQ(Content("q\\x"), "<none>");
  // The flags play no part when the last component is looked up.
  EXPECT_NE(Content("p"), "<none>");
}

TEST_F(XfSearchTest, ArchiveEntryNamesMatchWithoutRegardToCase) {
  WriteArchive("res.vnt", {FolderItem("p", {FileItem("Pict01_T.jpg", "picture")})});
  EXPECT_EQ(Content("P\\PICT01_t.JPG"), "picture");
}

TEST_F(XfSearchTest, DiskNamesUseBackslashAndMatchWithoutRegardToCase) {
  dir_.Write("Res/Back/TLO2_t.JPG", "backdrop");
  // On disk the folders are spelled Res/Back, yet the lowercase, backslash-separated name still
  // reaches the file.
  EXPECT_EQ(Content("back\\tlo2_t.jpg"), "backdrop");
}

TEST_F(XfSearchTest, ExactDiskNameWinsOverOneDifferingInCase) {
  dir_.Write("res/a.txt", "lower");
  dir_.Write("res/A.txt", "upper");
  // With both spellings on disk, each name opens its own file, so a case-blind match is only a
  // fallback.
  EXPECT_EQ(Content("A.txt"), "upper");
  EXPECT_EQ(Content("a.txt"), "lower");
}

TEST_F(XfSearchTest, ArchiveFileNameMatchesWithoutRegardToCase) {
  // The archive's own file name is matched without regard to case too, so RES.VNT serves the
  // search directory res.
  WriteArchive("RES.VNT", {FileItem("f", "found")});
  EXPECT_EQ(Content("f"), "found");
}

TEST_F(XfSearchTest, TopLevelArchiveKeepsItsOwnExtension) {
  WriteArchive("pack.dat", {FileItem("f", "found")});
  // The top-level archive is named with its extension; without .dat nothing is found.
  EXPECT_NE(XF_OpenPath("pack.dat\\f"), 0);
  EXPECT_EQ(XF_OpenPath("pack\\f"), 0);
}

TEST_F(XfSearchTest, FoldersAreNotFiles) {
  dir_.Write("res/sub/a.txt", "a");
  // A directory is not opened as a file, either through the search list or by path.
  EXPECT_EQ(XF_Open("sub"), 0);
  EXPECT_EQ(XF_OpenPath("res"), 0);
}

TEST_F(XfSearchTest, PathWithoutBackslashIsOnlyADiskFile) {
  WriteArchive("res.vnt", {FileItem("f", "found")});
  // Without a '\', the archive entry f is not reached; null names also give 0.
  EXPECT_EQ(XF_OpenPath("f"), 0);
  EXPECT_EQ(XF_Open(nullptr), 0);
  EXPECT_EQ(XF_OpenPath(nullptr), 0);
}

TEST_F(XfSearchTest, ArchiveReadOnceIsFoundAgainAfterTheCurrentDirectoryChanges) {
  WriteArchive("res.vnt", {FileItem("f", "first")});
  EXPECT_EQ(Content("f"), "first");
  // Once the other folder is in place, f gives "second", so the res.vnt read earlier is not served
  // again.
  TempDir other(true);
  other.Write("res.vnt", ArchiveBytes({FileItem("f", "second")}));
  EXPECT_EQ(Content("f"), "second");
}

}  // namespace
