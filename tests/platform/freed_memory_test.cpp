// Freed memory goes back to the system when asked: the pages of large blocks
// freed between blocks still in use (as pictures decoded while the show loads
// leave them) stop counting as resident. The resident size is the kernel's.
#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// The process's resident size in bytes, as the kernel counts it.
size_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  EXPECT_NE(statm, nullptr);
  if (statm == nullptr) return 0;
  unsigned long size = 0;
  unsigned long resident = 0;
  EXPECT_EQ(std::fscanf(statm, "%lu %lu", &size, &resident), 2);
  std::fclose(statm);
  return resident * 4096;
}

// Keeps the compiler from leaving out a block that is written and freed unread.
void Keep(void* block) { asm volatile("" : : "r"(block) : "memory"); }

void* Touched(size_t bytes) {
  void* block = std::malloc(bytes);
  std::memset(block, 1, bytes);
  Keep(block);
  return block;
}

TEST(FreedMemory, PagesFreedBetweenBlocksInUseLeaveTheResidentSize) {
  // A block this large that came and went once makes the C library keep the
  // next ones of its size inside its heap.
  std::free(Touched(2 * kMiB));
  constexpr int kBlocks = 64;
  std::vector<void*> large;
  std::vector<void*> kept;  // small blocks in use between the large ones
  for (int i = 0; i < kBlocks; ++i) {
    large.push_back(Touched(kMiB));
    kept.push_back(Touched(64));
  }
  const size_t loaded = ResidentBytes();
  for (void* block : large) std::free(block);
  const size_t freed = ResidentBytes();
  // The fault this guards against: freeing alone gives (almost) nothing back.
  ASSERT_GT(freed + kBlocks * kMiB / 4, loaded) << "the heap gave the freed blocks back by itself";

  platform::ReturnFreedMemory();
  EXPECT_LT(ResidentBytes() + kBlocks * kMiB * 3 / 4, freed) << "at most a quarter of the freed pages kept";
  for (void* block : kept) std::free(block);
}

}  // namespace
