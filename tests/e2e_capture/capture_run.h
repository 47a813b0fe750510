// What the end-to-end capture tests need around the real program: running it,
// reading the pictures and the sound it wrote, and the show's timeline as the
// tune itself gives it (where each picture of a capture falls in the music).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/frame_rate.h"

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Runs the program with `arguments` (each quoted for the shell) and extra
// environment assignments `environment` ("NAME=value", may be empty).
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& environment = "");

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top first

  bool Empty() const { return rgb.empty(); }
  // The mean of every channel of every pixel (0 to 255).
  double MeanLevel() const;
  // The mean absolute difference, per channel, from `reference` stretched over
  // the rectangle (x0, y0) - (x1, y1) of this picture (fractions of its size),
  // sampled inside the rectangle's inner part.
  double DifferenceOver(const Picture& reference, double x0, double y0, double x1, double y1) const;
};

Picture ReadPng(const std::filesystem::path& path);

// The file name of picture `index` in a capture folder ("frame000042.png").
std::string PictureName(int64_t index);

// A JPEG of the data set, read through XF from `dataFolder`.
Picture ReadDataPicture(const std::filesystem::path& dataFolder, const char* name);

struct WavInfo {
  bool valid = false;  // a 16-bit PCM RIFF file whose sizes agree with its length
  int sampleRate = 0;
  int channels = 0;
  uint64_t frames = 0;
};

WavInfo ReadWavInfo(const std::filesystem::path& path);

struct TuneTimeline {
  uint64_t soundFrames = 0;    // the song's length in frames at 44100 Hz
  std::vector<int> orders;     // the music order at each picture of a capture
};

// The song "filter.pfarc" of `dataFolder` played on the grid of `rate`: the
// order each picture shows, and the song's length.
TuneTimeline TimelineOf(const std::filesystem::path& dataFolder, const FrameRate& rate);

// The index of the first picture at or after music order `order` (-1: none).
int64_t FirstPictureOf(const TuneTimeline& timeline, int order);
