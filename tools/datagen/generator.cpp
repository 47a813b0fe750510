// GeneratorSteps and WriteDataSet: the order of making and the three outputs.
#include "generator.h"

#include <string>

#include "contact_sheet.h"
#include "music.h"
#include "pictures.h"
#include "scenes.h"
#include "writers/xda_writer.h"

// The list is built on the first call and shared afterwards. Its order is the order in which the
// steps are meant to run.
const std::vector<GeneratorStep>& GeneratorSteps() {
  static const std::vector<GeneratorStep> steps = {
      {"pictures: backdrops", MakeBackdropPictures},
      {"pictures: emblems", MakeEmblemPictures},
      {"pictures: surfaces", MakeSurfacePictures},
      {"pictures: gallery", MakeGalleryPictures},
      {"pictures: text", MakeTextPictures},
      {"music", MakeMusic},
      {"scene: corridor (makai)", MakeCorridorScene},
      {"scene: gallery (6scian2)", MakeGalleryScene},
      {"scene: station", MakeStationScene},
      {"scene: star (styar)", MakeStarScene},
  };
  return steps;
}

namespace {

// The item for `name` among `items`, made as a folder when missing.
XdaItem& FolderItem(std::vector<XdaItem>& items, const std::string& name) {
  // The search is linear and only matches folders, so a file of the same name never stands in for
  // one. The returned reference points into `items` and is used at once to descend into its
  // children.
  for (XdaItem& item : items)
    if (item.isFolder && item.name == name) return item;
  XdaItem folder;
  folder.name = name;
  folder.isFolder = true;
  items.push_back(std::move(folder));
  return items.back();
}

}  // namespace

std::vector<uint8_t> PackDataSet(const DataSet& data, std::string* error) {
  std::vector<XdaItem> root;
  // For "back/tlo2_t.jpg", the folder "back" is found or made at the root. `rest` becomes
  // "tlo2_t.jpg", and that file is appended to the folder's children. Paths arrive in map order.
  for (const auto& [path, bytes] : data.Files()) {
    std::vector<XdaItem>* items = &root;
    std::string rest = path;
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1))
      items = &FolderItem(*items, rest.substr(0, slash)).children;
    XdaItem file;
    file.name = rest;
    file.data = bytes;
    items->push_back(std::move(file));
  }
  return EncodeXda(root, error);
}

// The loose files go under res/ first, and the first failure stops everything. Files already
// written stay in place.
bool WriteDataSet(const DataSet& data, const std::filesystem::path& out, std::string* error) {
  for (const auto& [path, bytes] : data.Files())
    if (!WriteFileAtomically(out / "res" / path, bytes)) {
      *error = "cannot write " + (out / "res" / path).string();
      return false;
    }
  const std::vector<uint8_t> archive = PackDataSet(data, error);
  // An empty archive means packing failed, and PackDataSet has already set `*error`.
  if (archive.empty()) return false;
  // The archive and the contact sheet are each written atomically, the archive first.
  for (const auto& [name, bytes] : {std::pair{"res.vnt", archive}, std::pair{"res-contact.png", ContactSheet(data)}})
    if (!WriteFileAtomically(out / name, bytes)) {
      *error = "cannot write " + (out / name).string();
      return false;
    }
  return true;
}
