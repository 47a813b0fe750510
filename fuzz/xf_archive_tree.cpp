// Fuzzes XF with valid archives, nested ones included, which raw bytes seldom
// make: the input is read as a tree of files and folders, the archive tools pack
// it, and XF must then find every file with its bytes. One byte per step:
//   % 4 == 0: a file; a length byte and that many name bytes, a length byte and
//             that many content bytes follow;
//   % 4 == 1: a folder (a nested archive) opens; a name follows as for a file;
//   % 4 == 2: the current folder closes;
//   % 4 == 3: a file whose content is the rest of the input (then the end).
// Names are made acceptable to the tools (no '\' or '/', not empty, at most 43
// bytes); a tree they still refuse (equal names) is skipped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/xf_agreement.h"
#include "writers/xda_writer.h"

namespace {

constexpr size_t kMaxNameLength = 43;
constexpr size_t kMaxDepth = 8;

class TreeReader {
 public:
  TreeReader(const uint8_t* data, size_t size) : data_(data), end_(data + size) {}

  std::vector<XdaItem> ReadItems(size_t depth) {
    std::vector<XdaItem> items;
    while (data_ < end_) {
      const uint8_t step = *data_++ % 4;
      if (step == 2) break;
      XdaItem item;
      item.name = TakeName();
      if (step == 1) {
        item.isFolder = true;
        if (depth < kMaxDepth) item.children = ReadItems(depth + 1);
      } else {
        item.data = TakeBytes(step == 3 ? static_cast<size_t>(end_ - data_) : TakeByte());
      }
      items.push_back(std::move(item));
    }
    return items;
  }

 private:
  uint8_t TakeByte() { return data_ < end_ ? *data_++ : 0; }

  std::vector<uint8_t> TakeBytes(size_t count) {
    const size_t available = std::min(count, static_cast<size_t>(end_ - data_));
    std::vector<uint8_t> bytes(data_, data_ + available);
    data_ += available;
    return bytes;
  }

  std::string TakeName() {
    const std::vector<uint8_t> raw = TakeBytes(TakeByte() % (kMaxNameLength + 1));
    std::string name(raw.begin(), raw.end());
    for (char& c : name) {
      if (c == '\\' || c == '/' || c == '\0') c = '_';
    }
    return name.empty() ? "_" : name;
  }

  const uint8_t* data_;
  const uint8_t* end_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<XdaItem> items = TreeReader(data, size).ReadItems(0);
  std::string error;
  const std::vector<uint8_t> archive = EncodeXda(items, &error);
  if (archive.empty()) return 0;
  xf_agreement::OpenArchive(archive);
  return 0;
}
