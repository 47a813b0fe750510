// The Windows icon file: its header and directory byte for byte as the .ico
// format lays them out (little-endian; a 256-pixel side written 0; PNG pictures
// stored whole after the directory), and what cannot be an icon refused.
#include "writers/ico_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(IcoWriterTest, HeaderDirectoryThenPicturesInOrder) {
  const std::vector<uint8_t> expected = {
      0x00, 0x00, 0x01, 0x00, 0x02, 0x00,                                                  // icon, 2 pictures
      0x10, 0x10, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x03, 0x00, 0x00, 0x00, 0x26, 0x00, 0x00, 0x00,  // 16
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x04, 0x00, 0x00, 0x00, 0x29, 0x00, 0x00, 0x00,  // 256
      'a',  'b',  'c',  'd',  'e',  'f',  'g'};
  EXPECT_EQ(EncodeIco({{16, Bytes("abc")}, {256, Bytes("defg")}}), expected);
}

TEST(IcoWriterTest, WhatCannotBeAnIconGivesNoFile) {
  const std::vector<std::vector<IcoPicture>> refused = {
      {},
      {{0, Bytes("png")}},
      {{257, Bytes("png")}},
      {{32, Bytes("png")}, {48, {}}},
  };
  for (const std::vector<IcoPicture>& pictures : refused) {
    EXPECT_TRUE(EncodeIco(pictures).empty()) << pictures.size() << " pictures";
  }
}

}  // namespace
