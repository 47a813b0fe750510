// Where a capture goes: the kind of output a name asks for, ffmpeg's command
// line for each container, the folder of pictures and sound, and the files the
// capture writes itself (PNG pictures, WAV sound), which are whole or absent.
#include "capture/capture_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/capture_files.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// Only the output is set; the other fields keep their defaults, which include the height of 480
// seen in the odd-width error below.
CaptureSettings SettingsFor(const std::string& output) {
  CaptureSettings settings;
  settings.output = output;
  return settings;
}

TEST(VideoFormatFor, KnowsTheThreeContainersInAnyCase) {
  struct Case {
    const char* name;
    const char* muxer;  // null: not a video
  };
  // Only the last suffix counts, and in any case. A bare "mp4" and a name ending in '/' are not
  // videos; a null muxer marks them.
  for (const Case& c : {Case{"show.mp4", "mp4"}, Case{"dir/SHOW.MKV", "matroska"}, Case{"a.b.webm", "webm"},
                        Case{"show.avi", nullptr}, Case{"mp4", nullptr}, Case{"show.mp4/", nullptr}}) {
    const VideoFormat* format = VideoFormatFor(c.name);
    if (c.muxer == nullptr) {
      EXPECT_EQ(format, nullptr) << c.name;
    } else {
      ASSERT_NE(format, nullptr) << c.name;
      EXPECT_STREQ(format->muxer, c.muxer) << c.name;
    }
  }
}

TEST(MakeCaptureOutput, VideoNamesFoldersAndRefusals) {
  TempDir scratch;
  std::string error;
  // Any name that is not a video file becomes a folder, and Where gives it back exactly as
  // written, trailing slash included.
  EXPECT_EQ(MakeCaptureOutput(SettingsFor("show.webm"), &error)->Where(), "show.webm");
  EXPECT_EQ(MakeCaptureOutput(SettingsFor("frames"), &error)->Where(), "frames");
  EXPECT_EQ(MakeCaptureOutput(SettingsFor("frames.d/"), &error)->Where(), "frames.d/");
  const fs::path existing = scratch.Path() / "shots.v2";
  fs::create_directory(existing);
  // The existing folder "shots.v2" is accepted even though its name has a suffix.
  EXPECT_NE(MakeCaptureOutput(SettingsFor(existing.string()), &error), nullptr) << "an existing folder";
  EXPECT_EQ(MakeCaptureOutput(SettingsFor("show.avi"), &error), nullptr);
  EXPECT_EQ(error, "-capture wants a folder or a .mp4, .mkv or .webm file, not \"show.avi\"");
  CaptureSettings odd = SettingsFor("show.mp4");
  odd.width = 321;
  EXPECT_EQ(MakeCaptureOutput(odd, &error), nullptr);
  EXPECT_EQ(error, "a video wants an even width and height, not 321x480");
}

TEST(EncoderArguments, RawPicturesOnTheInputAndTheSoundFileBesideThem) {
  CaptureSettings settings = SettingsFor("show.mp4");
  settings.width = 320;
  settings.height = 240;
  settings.rate = {30000, 1001};
  // The encoder writes to the ".part" name, not to the final one.
  const std::vector<std::string> arguments = EncoderArguments(*VideoFormatFor("show.mp4"), settings, "s.wav", "show.mp4.part");
  const std::string line = [&] {
    std::string joined;
    for (const std::string& argument : arguments) joined += argument + " ";
    return joined;
  }();
  EXPECT_EQ(arguments.front(), "ffmpeg");
  // The raw RGBA pictures are read from standard input, and the sound file is the second input.
  EXPECT_NE(line.find("-f rawvideo -pix_fmt rgba -s 320x240 -framerate 30000/1001 -i pipe:0 -i s.wav "), std::string::npos) << line;
  EXPECT_NE(line.find("-c:v libx264 "), std::string::npos) << line;
  EXPECT_NE(line.find("-c:a aac "), std::string::npos) << line;
  EXPECT_NE(line.find("-f mp4 show.mp4.part "), std::string::npos) << line << " (written under a temporary name)";
  // WebM uses VP9 video and Opus sound instead of H.264 and AAC.
  const std::vector<std::string> webm = EncoderArguments(*VideoFormatFor("a.webm"), settings, "s.wav", "a.webm.part");
  EXPECT_NE(std::find(webm.begin(), webm.end(), "libvpx-vp9"), webm.end());
  EXPECT_NE(std::find(webm.begin(), webm.end(), "libopus"), webm.end());
}

// A small picture: red rising to the right, green downwards, alpha noise that
// must not reach the file.
std::vector<uint8_t> Gradient(int width, int height) {
  // Four bytes a pixel; for a 5×3 picture the largest values are 80 red, 60 green and 8 alpha, so
  // none overflows a byte.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 30), 77,
                               static_cast<uint8_t>(x * y)});
    }
  }
  return rgba;
}

std::vector<uint8_t> ReadRgbPng(const fs::path& path, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // On a failed open an empty vector comes back and width and height are left as they were.
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  // libpng converts whatever the file holds into 8-bit RGB; PNG_IMAGE_SIZE sizes the buffer for
  // that format, and a stride of 0 means the rows are packed.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

// The names of what lies in `folder`, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Three pictures and the sound, as a capture writes them into `output`.
bool WriteAll(CaptureOutput& output, std::string* error) {
  // Four samples in two channels make two sound frames. Pictures 0, 1 and 123456 test the
  // six-digit zero padding of the file names.
  const std::vector<uint8_t> rgba = Gradient(5, 3);
  const int16_t samples[4] = {1, 2, 3, 4};
  WavFile wav;
  if (!wav.Open(output.SoundFile(), 44100, 2, error) || !wav.Append(samples, 2, error) || !wav.Finish(error)) {
    return false;
  }
  for (int64_t number : {0, 1, 123456}) {
    if (!output.Add({rgba.data(), 5, 3, number, 0.0, 0}, error)) return false;
  }
  return true;
}

// Sorted, as NamesIn returns them.
const std::vector<std::string> kAllWritten = {"frame000000.png", "frame000001.png", "frame123456.png",
                                              "sound.wav"};

TEST(FolderOutput, NumberedPicturesAndTheSoundFileInAFolderItMakes) {
  TempDir scratch;
  const fs::path folder = scratch.Path() / "deep" / "frames";
  std::string error;
  const auto output = MakeCaptureOutput(SettingsFor(folder.string()), &error);
  ASSERT_TRUE(output->Prepare(&error)) << error;
  ASSERT_TRUE(WriteAll(*output, &error)) << error;
  // Until Finish the files sit under a temporary name, so nothing appears at the wanted path.
  EXPECT_FALSE(fs::exists(folder)) << "nothing under the wanted name before the end";
  EXPECT_TRUE(output->Finish(&error));
  EXPECT_EQ(NamesIn(folder), kAllWritten);
  // Finish has made the missing parent "deep", and no temporary folder is left beside "frames".
  EXPECT_EQ(NamesIn(scratch.Path() / "deep"), std::vector<std::string>{"frames"});
}

TEST(FolderOutput, AnExistingFolderKeepsItsFilesAndGetsTheNewOnes) {
  TempDir scratch;
  scratch.Write("frames/notes.txt", std::string("mine"));
  std::string error;
  const auto output = MakeCaptureOutput(SettingsFor((scratch.Path() / "frames/").string()), &error);
  ASSERT_TRUE(output->Prepare(&error)) << error;
  ASSERT_TRUE(WriteAll(*output, &error)) << error;
  // Before Finish only the old file is visible in the existing folder.
  EXPECT_EQ(NamesIn(scratch.Path() / "frames"), std::vector<std::string>{"notes.txt"});
  ASSERT_TRUE(output->Finish(&error)) << error;
  std::vector<std::string> expected = kAllWritten;
  // "notes.txt" sorts after the frame files and before "sound.wav", so it goes in at index 3.
  expected.insert(expected.begin() + 3, "notes.txt");
  EXPECT_EQ(NamesIn(scratch.Path() / "frames"), expected);
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{"frames"});
}

TEST(FolderOutput, AnAbandonedCaptureLeavesNoFolder) {
  TempDir scratch;
  std::string error;
  const auto output = MakeCaptureOutput(SettingsFor((scratch.Path() / "frames").string()), &error);
  ASSERT_TRUE(output->Prepare(&error)) << error;
  ASSERT_TRUE(WriteAll(*output, &error)) << error;
  // Abandon removes everything the capture wrote, and the scratch folder ends up empty.
  output->Abandon();
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{});
}

// A disk that fills up after `room` bytes, as the writer's seam sees it.
size_t room = 0;
size_t WriteUntilFull(const void* data, size_t size, size_t count, std::FILE* file) {
  // Only whole items that fit are written. With 10 bytes of room, size 1 and count 44, 10 are
  // written, room drops to 0 and errno becomes ENOSPC; a size of 0 passes the whole count through.
  const size_t fitting = std::min(count, size == 0 ? count : room / size);
  room -= fitting * size;
  const size_t written = std::fwrite(data, size, fitting, file);
  if (written < count) errno = ENOSPC;
  return written;
}

class FullDisk : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    room = GetParam();
    // Every capture file write in the case goes through WriteUntilFull.
    SetCaptureFileWriter(WriteUntilFull);
  }
  void TearDown() override { SetCaptureFileWriter(nullptr); }
};

// The disk fills inside the sound's header, inside its samples, inside the
// first picture and inside a later one.
TEST_P(FullDisk, SaysSoAndLeavesNothing) {
  TempDir scratch;
  const fs::path folder = scratch.Path() / "frames";
  std::string error;
  const auto output = MakeCaptureOutput(SettingsFor(folder.string()), &error);
  ASSERT_TRUE(output->Prepare(&error)) << error;
  EXPECT_FALSE(WriteAll(*output, &error));
  // The failing path lies inside the folder's ".part" name, which shows that writes go to the
  // temporary folder; the error ends with the system's text for ENOSPC.
  EXPECT_THAT(error, testing::StartsWith("cannot write \"" + (fs::path(folder.string() + ".part") / "").string()));
  EXPECT_THAT(error, testing::EndsWith(": No space left on device"));
  output->Abandon();
  EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{});
}

// The WAV header is 44 bytes and the samples 8 more, so 10 falls in the header, 50 in the samples,
// and 100 and 200 in the pictures that follow.
INSTANTIATE_TEST_SUITE_P(Room, FullDisk, ::testing::Values(10, 50, 100, 200));

TEST(WritePngFile, KeepsTheColoursTopRowFirstWithoutAlpha) {
  TempDir scratch;
  const std::vector<uint8_t> rgba = Gradient(5, 3);
  std::string error;
  ASSERT_TRUE(WritePngFile(scratch.Path() / "p.png", rgba.data(), 5, 3, &error)) << error;
  int width = 0;
  int height = 0;
  const std::vector<uint8_t> rgb = ReadRgbPng(scratch.Path() / "p.png", &width, &height);
  ASSERT_EQ(width, 5);
  ASSERT_EQ(height, 3);
  // The file is read back as RGB, and each of the 15 pixels must match its source's first three
  // bytes in the same order, top row first.
  for (size_t pixel = 0; pixel < 15; ++pixel) {
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(rgb[pixel * 3 + c], rgba[pixel * 4 + c]) << pixel;
  }
  // Writing into a folder that does not exist fails with the quoted path and a reason after it.
  EXPECT_FALSE(WritePngFile(scratch.Path() / "no" / "p.png", rgba.data(), 5, 3, &error));
  EXPECT_NE(error.find("cannot write \"" + (scratch.Path() / "no" / "p.png").string() + "\": "), std::string::npos)
      << error;
}

TEST(WavFile, HeaderCountsWhatWasAppended) {
  TempDir scratch;
  const fs::path path = scratch.Path() / "s.wav";
  std::string error;
  WavFile wav;
  ASSERT_TRUE(wav.Open(path, 44100, 2, &error)) << error;
  const std::vector<int16_t> samples = {1, -1, 300, -300, 32767, -32768};
  // Three frames from the buffer, then its first frame again: 4 frames of 4 bytes, so 16 bytes of
  // sound after the 44-byte header, which Finish fills in with the final sizes.
  ASSERT_TRUE(wav.Append(samples.data(), 3, &error));
  ASSERT_TRUE(wav.Append(samples.data(), 1, &error));
  ASSERT_TRUE(wav.Finish(&error)) << error;
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 44u + 4 * 4);
  // 44100 Hz, 2 channels of 16 bits, 4 frames: 16 bytes of sound.
  const std::vector<unsigned char> expected = {
      'R', 'I', 'F', 'F', 52, 0, 0, 0,      // RIFF size: 36 + 16
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
      16, 0, 0, 0,                          // the format record's size
      1, 0,                                 // PCM
      2, 0,                                 // channels
      0x44, 0xAC, 0, 0,                     // 44100 frames a second
      0x10, 0xB1, 0x02, 0,                  // 176400 bytes a second
      4, 0,                                 // block align: bytes a frame
      16, 0,                                // bits a sample
      'd', 'a', 't', 'a', 16, 0, 0, 0,
  };
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 44), expected);
  // WavHeader(rate, channels, frames) builds the same 44 bytes the file ends up with.
  const std::string header = WavHeader(44100, 2, 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 44), header);
  EXPECT_EQ(header.substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<unsigned char>(header[4]), 36 + 16) << "the RIFF size";
  EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(static_cast<unsigned char>(header[40]), 16) << "the data size";
  // Byte 48 is the first channel of the second frame, 300, whose low byte 44 comes first.
  EXPECT_EQ(bytes[44 + 4], 300 & 0xFF) << "samples little-endian";
  EXPECT_EQ(wav.Frames(), 4u);
}

// The first picture of a capture has no sound before it: nothing, from no buffer.
TEST(WavFile, AppendingNothingFromNoBufferIsHarmless) {
  TempDir scratch;
  std::string error;
  WavFile wav;
  ASSERT_TRUE(wav.Open(scratch.Path() / "s.wav", 44100, 2, &error));
  // An empty append leaves just the header.
  EXPECT_TRUE(wav.Append(nullptr, 0, &error));
  ASSERT_TRUE(wav.Finish(&error));
  EXPECT_EQ(ReadFileBytes(scratch.Path() / "s.wav").size(), 44u);
}

TEST(WavFile, AnUnfinishedFileIsRemoved) {
  TempDir scratch;
  const fs::path path = scratch.Path() / "s.wav";
  std::string error;
  {
    WavFile wav;
    ASSERT_TRUE(wav.Open(path, 44100, 2, &error));
    EXPECT_TRUE(fs::exists(path));
  }
  // Destroying a WavFile that was never finished deletes its file.
  EXPECT_FALSE(fs::exists(path));
  WavFile nowhere;
  // Opening inside a missing folder fails and reports "cannot write".
  EXPECT_FALSE(nowhere.Open(scratch.Path() / "no" / "s.wav", 44100, 2, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
