// The music player: reading "PFARC1" containers through XF (every result code),
// and the command table over the audio layer's offline output.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error_report.h"
#include "io/little_endian.h"
#include "io/music_player.h"
#include "io/pfarc_format.h"
#include "io/xf.h"
#include "platform/audio.h"
#include "platform/audio_test_tune.h"
#include "platform/offline_audio_test.h"
#include "writers/pfarc_writer.h"
#include "xf_test_support.h"

namespace audio = platform::audio;

namespace {

using Bytes = std::vector<uint8_t>;

// Offline audio starts after XF is set up and stops before XF is torn down. The player_ member is
// destroyed with the fixture, after TearDown.
class MusicPlayerTest : public XfTest {
 protected:
  void SetUp() override {
    XfTest::SetUp();
    StartOfflineAudio();
  }
  void TearDown() override {
    StopOfflineAudio();
    XfTest::TearDown();
  }

  // The file is written under res/ but loaded by its bare name, so the load goes through XF's
  // search, which must include "res".
  int LoadContainer(const Bytes& container) {
    dir_.Write("res/filter.pfarc", container);
    return player_.Load("filter.pfarc");
  }

  void Render(uint64_t frames) {
    // The buffer is interleaved, with frames times kChannels samples. Rendering is what moves the
    // playing channel's position.
    std::vector<int16_t> samples(frames * audio::kChannels);
    audio::RenderOffline(samples.data(), frames);
  }

  uint32_t Position() const { return audio::ChannelGetPosition(player_.music); }

  MusicPlayer player_;
};

TEST_F(MusicPlayerTest, PackedContainerLoadsAndPlays) {
  // Load leaves the player stopped with a nonzero handle. Only kPlay starts it, so four rows and
  // 100 frames of rendering are needed to reach Packed(1, 0).
  ASSERT_EQ(LoadContainer(EncodePfarc(ThreeOrderTune())), 0);
  EXPECT_EQ(player_.state, MusicPlayer::kStopped);
  EXPECT_NE(player_.music, 0u);
  player_.Command(MusicPlayer::kPlay);
  Render(4 * kTestRowFrames + 100);
  EXPECT_EQ(Position(), Packed(1, 0));
  EXPECT_EQ(audio::ChannelIsActive(player_.music), 1);
}

// The container laid out by hand: magic, unpacked size and packed size as
// little-endian bytes at 6 and 10, then zlib's own stream scrambled with 0xA5.
TEST_F(MusicPlayerTest, HandMadeContainerLoadsAndPlays) {
  const Bytes module = ThreeOrderTune();
  // compressBound gives the worst case. compress writes the real size into packed, and resize
  // trims the payload to it. This stream uses zlib's default level, not the writer's, so Load must
  // accept any valid stream rather than only the writer's bytes.
  Bytes payload(compressBound(module.size()));
  uLongf packed = payload.size();
  ASSERT_EQ(compress(payload.data(), &packed, module.data(), module.size()), Z_OK);
  payload.resize(packed);
  // Low byte first: for example, 300 gives {44, 1, 0, 0}.
  const auto littleEndian = [](size_t value) {
    return Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  };
  Bytes container = {'P', 'F', 'A', 'R', 'C', '1'};
  // The unpacked size goes at offset 6 and the packed size at offset 10, straight after the six
  // magic bytes.
  for (const Bytes& field : {littleEndian(module.size()), littleEndian(payload.size())}) {
    container.insert(container.end(), field.begin(), field.end());
  }
  for (uint8_t byte : payload) container.push_back(byte ^ 0xA5);
  ASSERT_EQ(LoadContainer(container), 0);
  player_.Command(MusicPlayer::kPlay);
  Render(4 * kTestRowFrames + 100);
  EXPECT_EQ(Position(), Packed(1, 0));
}

TEST_F(MusicPlayerTest, ContainerInsideTheDataArchiveLoads) {
  // The container is held inside res.vnt rather than under res/, so Load must reach it through
  // XF's archive lookup.
  WriteArchive("res.vnt", {XdaItem{"filter.pfarc", false, EncodePfarc(ThreeOrderTune()), {}}});
  EXPECT_EQ(player_.Load("filter.pfarc"), 0);
}

TEST_F(MusicPlayerTest, MissingContainerIsFileNotFound) {
  // A failed load leaves the player with no music, in state kNone.
  EXPECT_EQ(player_.Load("filter.pfarc"), kResultFileNotFound);
  EXPECT_EQ(player_.state, MusicPlayer::kNone);
}

TEST_F(MusicPlayerTest, AnyWrongMagicByteIsRefused) {
  for (size_t i = 0; i < pfarc::kMagicSize; ++i) {
    Bytes container = EncodePfarc(ThreeOrderTune());
    // Flipping bit 0x20 changes the case of a letter ('P' becomes 'p'), so the check must refuse
    // each byte on its own and without regard to case folding.
    container[i] ^= 0x20;
    EXPECT_EQ(LoadContainer(container), E_INVALIDARG_CODE) << i;
  }
}

// spoil damages a good container in place. An empty says means the expected line depends on the
// container's sizes and is built by PayloadSays.
struct BadContainer {
  const char* what;
  void (*spoil)(Bytes&);
  const char* says;  // what follows "filter.pfarc: " on standard error ("" = see PayloadSays)
};

constexpr char kNotUnpacking[] = "damaged: the music does not unpack to the size its header gives";

// The two cases with an empty says are the ones where the packed size in the header and the bytes
// actually present disagree.
const BadContainer kBadContainers[] = {
    {"shorter than the magic", [](Bytes& c) { c.resize(4); }, "not a \"PFARC1\" music container"},
    {"magic only", [](Bytes& c) { c.resize(pfarc::kMagicSize); }, "cut short inside its header"},
    {"payload one byte short", [](Bytes& c) { c.pop_back(); }, ""},
    {"unpacked size one too large",
     [](Bytes& c) { le::Put32(&c[pfarc::kUnpackedSizeField], le::Read32(&c[pfarc::kUnpackedSizeField]) + 1); },
     kNotUnpacking},
    {"unpacked size one too small",
     [](Bytes& c) { le::Put32(&c[pfarc::kUnpackedSizeField], le::Read32(&c[pfarc::kUnpackedSizeField]) - 1); },
     kNotUnpacking},
    {"huge unpacked size", [](Bytes& c) { le::Put32(&c[pfarc::kUnpackedSizeField], 0xFFFFFFF0u); },
     "damaged: its header's sizes cannot be right"},
    {"huge packed size", [](Bytes& c) { le::Put32(&c[pfarc::kPackedSizeField], 0xFFFFFFF0u); }, ""},
    {"payload not scrambled", [](Bytes& c) { pfarc::Scramble(&c[pfarc::kHeaderSize], c.size() - pfarc::kHeaderSize); },
     kNotUnpacking},
    {"corrupt payload", [](Bytes& c) { c[c.size() / 2] ^= 0xFF; }, kNotUnpacking},
};

TEST_F(MusicPlayerTest, BrokenContainersAreInvalidArguments) {
  // Every spoiled container must give E_INVALIDARG_CODE and leave the state at kNone, whatever
  // step found the damage.
  for (const BadContainer& bad : kBadContainers) {
    Bytes container = EncodePfarc(ThreeOrderTune());
    bad.spoil(container);
    EXPECT_EQ(LoadContainer(container), E_INVALIDARG_CODE) << bad.what;
    EXPECT_EQ(player_.state, MusicPlayer::kNone) << bad.what;
  }
}

// The sizes the header promises against what is there, for the cases whose
// line carries numbers.
std::string PayloadSays(const Bytes& container) {
  // Example: after pop_back the header still promises N packed bytes, and the file holds N - 1
  // after the header.
  return "cut short or damaged: its header promises " +
         std::to_string(le::Read32(&container[pfarc::kPackedSizeField])) +
         " bytes of packed music, the file holds " + std::to_string(container.size() - pfarc::kHeaderSize);
}

TEST_F(MusicPlayerTest, BrokenContainersNameThemselvesAndWhy) {
  for (const BadContainer& bad : kBadContainers) {
    Bytes container = EncodePfarc(ThreeOrderTune());
    bad.spoil(container);
    testing::internal::CaptureStderr();
    LoadContainer(container);
    const std::string said = testing::internal::GetCapturedStderr();
    // The table's text is used unless it is empty, in which case the text is computed from the
    // spoiled bytes.
    const std::string why = *bad.says != '\0' ? bad.says : PayloadSays(container);
    EXPECT_EQ(said, "filter.pfarc: " + why + "\n") << bad.what;
  }
}

TEST_F(MusicPlayerTest, RefusedModuleGivesTheAudioLayersCode) {
  testing::internal::CaptureStderr();
  // 500 bytes of 0x42 pack and unpack correctly, so every container check passes. The code
  // returned is then the audio layer's own refusal, and no handle is kept.
  EXPECT_EQ(LoadContainer(EncodePfarc(Bytes(500, 0x42))), audio::kErrorFormat);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "filter.pfarc: the music inside is not a module that can be played\n");
  EXPECT_EQ(player_.music, 0u);
}

TEST_F(MusicPlayerTest, GoodContainerSaysNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadContainer(EncodePfarc(ThreeOrderTune())), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MusicPlayerTest, LoadBeforeTheAudioLayerStartsGivesItsCode) {
  // With the audio layer freed, Load passes on the layer's not-initialised code instead of
  // inventing one.
  audio::Free();
  EXPECT_EQ(LoadContainer(EncodePfarc(ThreeOrderTune())), audio::kErrorNotInitialized);
}

class MusicPlayerCommandTest : public MusicPlayerTest {
 protected:
  void SetUp() override {
    MusicPlayerTest::SetUp();
    // ASSERT inside SetUp stops the test if loading fails, so each command test starts stopped
    // with the tune loaded.
    ASSERT_EQ(LoadContainer(EncodePfarc(ThreeOrderTune())), 0);
  }
};

TEST_F(MusicPlayerCommandTest, StatesFollowTheCommandTable) {
  struct Step {
    int command;
    int state;
  };
  // The commands run in order, and the state is checked after each one. Commands that make no
  // sense in the current state leave it unchanged. After kUnload, kPlay does nothing and the
  // handle is 0.
  const Step steps[] = {
      {MusicPlayer::kStop, MusicPlayer::kStopped},        // stop while stopped: nothing
      {MusicPlayer::kPauseResume, MusicPlayer::kStopped}, // pause while stopped: nothing
      {MusicPlayer::kPlay, MusicPlayer::kPlaying},
      {MusicPlayer::kPlay, MusicPlayer::kPlaying},        // play while playing: nothing
      {MusicPlayer::kPauseResume, MusicPlayer::kPaused},
      {MusicPlayer::kPauseResume, MusicPlayer::kPlaying},
      {MusicPlayer::kPauseResume, MusicPlayer::kPaused},
      {MusicPlayer::kStop, MusicPlayer::kStopped},
      {7, MusicPlayer::kStopped},                          // unknown command
      {MusicPlayer::kUnload, MusicPlayer::kNone},
      {MusicPlayer::kPlay, MusicPlayer::kNone},
      {MusicPlayer::kUnload, MusicPlayer::kNone},
  };
  for (const Step& step : steps) {
    player_.Command(step.command);
    EXPECT_EQ(player_.state, step.state) << "command " << step.command;
  }
  EXPECT_EQ(player_.music, 0u);
}

TEST_F(MusicPlayerCommandTest, PlayWhilePausedRestartsFromTheBeginning) {
  player_.Command(MusicPlayer::kPlay);
  Render(5 * kTestRowFrames + 100);
  player_.Command(MusicPlayer::kPauseResume);
  // kPlay while paused restarts the tune, so half a row later the position is back at the start.
  player_.Command(MusicPlayer::kPlay);
  Render(kTestRowFrames / 2);
  EXPECT_EQ(Position(), Packed(0, 0));
}

TEST_F(MusicPlayerCommandTest, ResumeGoesOnWhereThePauseCame) {
  player_.Command(MusicPlayer::kPlay);
  Render(5 * kTestRowFrames + 100);
  player_.Command(MusicPlayer::kPauseResume);
  // Rows rendered while paused do not count. Five rows and 100 frames, then one more row, end
  // where six rows of playing would: Packed(1, 2).
  Render(3 * kTestRowFrames);
  player_.Command(MusicPlayer::kPauseResume);
  Render(kTestRowFrames);
  EXPECT_EQ(Position(), Packed(1, 2));
}

TEST_F(MusicPlayerCommandTest, StopEndsTheChannel) {
  player_.Command(MusicPlayer::kPlay);
  Render(1000);
  player_.Command(MusicPlayer::kStop);
  EXPECT_EQ(audio::ChannelIsActive(player_.music), 0);
}

TEST_F(MusicPlayerCommandTest, UnloadFreesTheMusic) {
  const uint32_t music = player_.music;
  player_.Command(MusicPlayer::kPlay);
  player_.Command(MusicPlayer::kUnload);
  // After kUnload the old handle is gone, and any use of it sets kErrorHandle.
  audio::MusicPlay(music);
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorHandle);
}

TEST_F(MusicPlayerCommandTest, DestructorAfterTheAudioLayerShutDownIsHarmless) {
  auto player = std::make_unique<MusicPlayer>();
  dir_.Write("res/other.pfarc", EncodePfarc(ThreeOrderTune()));
  ASSERT_EQ(player->Load("other.pfarc"), 0);
  player->Command(MusicPlayer::kPlay);
  // The audio layer is freed while the tune plays. The test passes if the destructor that follows
  // neither crashes nor hangs.
  audio::Free();
  player.reset();
}

TEST_F(MusicPlayerCommandTest, SecondLoadReplacesTheFirstTune) {
  const uint32_t first = player_.music;
  // Loading again frees the first handle, as the kErrorHandle from playing it shows.
  ASSERT_EQ(player_.Load("filter.pfarc"), 0);
  EXPECT_NE(player_.music, first);
  audio::MusicPlay(first);
  EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorHandle) << "the first tune was freed";
}

TEST_F(MusicPlayerCommandTest, CueStartsPausedAtTheBeginningInSilence) {
  player_.Command(MusicPlayer::kCue);
  EXPECT_EQ(player_.state, MusicPlayer::kPaused);
  // Every sample starts at 1, so an all-zero buffer proves that cueing writes silence rather than
  // leaving the buffer untouched.
  std::vector<int16_t> samples(2 * kTestRowFrames * audio::kChannels, 1);
  audio::RenderOffline(samples.data(), 2 * kTestRowFrames);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size()));
  EXPECT_EQ(Position(), Packed(0, 0));
  // kCue only acts from stopped; while paused it changes nothing.
  player_.Command(MusicPlayer::kCue);  // only from stopped
  EXPECT_EQ(player_.state, MusicPlayer::kPaused);
  player_.Command(MusicPlayer::kPauseResume);
  // Resuming from the cue plays from the start: one row and 100 frames reach Packed(0, 1).
  Render(kTestRowFrames + 100);
  EXPECT_EQ(Position(), Packed(0, 1));
}

// The show's unheard guides are copies of the tune in memory: the file may be
// rewritten (or cut short) while the show plays.
TEST_F(MusicPlayerCommandTest, ACopyPlaysTheSameTuneWithoutReadingTheFile) {
  // The file is overwritten with 40 bytes that are no container, so a successful copy proves
  // LoadCopyOf reads nothing from disk. The copy gets its own handle with the same order count.
  dir_.Write("res/filter.pfarc", Bytes(40, 0x5A));
  MusicPlayer copy;
  ASSERT_EQ(copy.LoadCopyOf(player_), 0);
  EXPECT_EQ(copy.state, MusicPlayer::kStopped);
  EXPECT_NE(copy.music, player_.music);
  EXPECT_EQ(audio::MusicOrderCount(copy.music), audio::MusicOrderCount(player_.music));
  copy.Command(MusicPlayer::kPlay);
  Render(4 * kTestRowFrames + 100);
  EXPECT_EQ(audio::ChannelGetPosition(copy.music), Packed(1, 0));
  MusicPlayer empty;
  MusicPlayer copyOfNothing;
  // A player with no music gives nothing to copy: the copy returns E_FAIL_CODE and stays at kNone.
  EXPECT_EQ(copyOfNothing.LoadCopyOf(empty), E_FAIL_CODE);
  EXPECT_EQ(copyOfNothing.state, MusicPlayer::kNone);
}

}  // namespace
