// Probing a stage's music cues one update at a time. A cue table lists, in the
// order the stage takes them, each position (order << 16 | row, typed as the
// show's timeline gives it) with what the stage shows before and after it. Each
// cue is probed on a fresh stage that was walked to it through the earlier cues,
// one update per cue at exactly its position: an update one step below the cue
// must not take it, an update at the cue must, and so must one just past it
// (a cue is taken once the position has reached or passed it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/stage.h"

struct Cue {
  int32_t position;
  std::string before;  // what the stage shows while it waits for this cue
  std::string after;   // what it shows on the update that takes it
};

// `describe` says what a stage shows (phase, visibility, ...); `forget`, where
// given, clears what the stage class keeps across instances, as at program start.
template <typename StageType>
class CueProbe {
 public:
  using Describe = std::function<std::string(const StageType&)>;

  explicit CueProbe(Describe describe, void (*forget)() = nullptr)
      : describe_(std::move(describe)), forget_(forget) {}

  void Run(const std::vector<Cue>& cues) const {
    for (size_t k = 0; k < cues.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "cue " << k << " at 0x" << std::hex << cues[k].position);
      EXPECT_EQ(StateAfter(cues, k, cues[k].position - 1), cues[k].before) << "one step before the cue";
      EXPECT_EQ(StateAfter(cues, k, cues[k].position), cues[k].after) << "at the cue";
      EXPECT_EQ(StateAfter(cues, k, cues[k].position + 1), cues[k].after) << "one step past the cue";
    }
  }

 private:
  // The state of a fresh stage walked through the cues before `k`, after one
  // more update at `position`.
  std::string StateAfter(const std::vector<Cue>& cues, size_t k, int32_t position) const {
    std::unique_ptr<StageType> stage = FreshStage();
    float time = 0.0f;
    for (size_t j = 0; j < k; ++j) {
      time += 0.1f;
      stage->Update(time, cues[j].position);
      EXPECT_EQ(describe_(*stage), cues[j].after) << "walking through cue " << j;
    }
    stage->Update(time + 0.1f, position);
    return describe_(*stage);
  }

  // Initialised, its clock running from time 0.
  std::unique_ptr<StageType> FreshStage() const {
    if (forget_ != nullptr) forget_();
    auto stage = std::make_unique<StageType>();
    EXPECT_EQ(stage->Init(), 0);
    stage->SetTiming(0.0f, kForever, 30.0f);
    return stage;
  }

  Describe describe_;
  void (*forget_)();
};

// "phase 3", "phase 3 hidden", "phase 7 ending": a phase and the flags set.
inline std::string PhaseState(int phase, std::initializer_list<std::pair<bool, const char*>> flags) {
  std::ostringstream text;
  text << "phase " << phase;
  for (const auto& [set, name] : flags) {
    if (set) text << ' ' << name;
  }
  return text.str();
}
