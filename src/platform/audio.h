// The audio layer: output start-up and shut-down, and tracker-module music loaded
// from memory, over SDL audio and libopenmpt. It keeps the shape of the closed
// audio library the show was written for, so the callers read as they always did:
//   - Init/Start/Free bracket the output; ErrorGetCode tells why a call failed
//     (1 out of memory, 3 no device, other values for anything else);
//   - MusicLoad copies the module and returns a nonzero handle (0 = refused);
//   - MusicPlay starts from the beginning and plays once, to the song's exact end;
//   - ChannelGetPosition packs what the listener hears now as order in the low
//     and row in the high 16 bits; ChannelIsActive is 0 once the song has ended
//     or was stopped. Every call is harmless on a freed handle or after Free.
// Besides the device there are two more outputs: no sound at all (the music is
// rendered and dropped at the pace of the clock) and offline rendering into the
// caller's buffer, where the position advances exactly with the samples rendered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

// The codes ErrorGetCode gives (0 = the last call succeeded).
enum ErrorCode : int {
  kErrorNone = 0,
  kErrorMemory = 1,              // out of memory
  kErrorNoDevice = 3,            // no sound device could be opened
  kErrorHandle = 5,              // not a music handle of this output
  kErrorNotInitialized = 8,      // Init has not run (or Free has)
  kErrorAlreadyInitialized = 14, // Init ran twice without Free
  kErrorParameter = 20,          // a frequency the output cannot run at
  kErrorFormat = 41,             // not a module the layer plays
};

enum class Output {
  kDevice,   // the sound card, through SDL audio
  kSilent,   // no device: rendered and dropped at the pace of the clock
  kOffline,  // no device: rendered only by RenderOffline
};

// Chooses the output for the next Init (kDevice unless told otherwise).
void SelectOutput(Output output);

bool Init(int device, int frequency, int flags);
int ErrorGetCode();
void Start();
void Free();

uint32_t MusicLoad(const void* data, size_t length);
void MusicPlay(uint32_t music);
// Starts the music from the beginning, paused: nothing of it sounds, but it can
// be skipped along (a guide to the song's positions) or resumed.
void MusicCue(uint32_t music);
void ChannelStop(uint32_t music);
void ChannelPause(uint32_t music);
void ChannelResume(uint32_t music);
void MusicFree(uint32_t music);
uint32_t ChannelGetPosition(uint32_t music);
// ChannelGetPosition for the moment `seconds` from now: what the device output
// will be playing then (a picture drawn from it is seen that much later). The
// silent and offline outputs answer for their clock, as ChannelGetPosition does.
uint32_t ChannelGetPositionAhead(uint32_t music, double seconds);
int ChannelIsActive(uint32_t music);

// Moves a playing or paused music to `order`, `row` of its song: the output plays
// it from its next frame on, and a song that had ended plays again.
void ChannelSetPosition(uint32_t music, int order, int row);
// Loops orders `first` to `last` of the song: once it leaves the last (or ends
// in it) it goes on at the start of the first, without a gap in the sound.
// `first` below 0 ends the loop.
void ChannelSetLoop(uint32_t music, int first, int last);
// The number of orders in the song (0 when there is no such music).
int MusicOrderCount(uint32_t music);

// Offline output: renders `frames` stereo frames of interleaved 16-bit samples
// into `samples` (silence where no music plays) and advances the output clock by
// as much. Returns how many of them some music was active in: `frames` while a
// music plays or is paused, fewer in the call where the song ends, 0 after it
// (and 0 when the output is not offline).
size_t RenderOffline(int16_t* samples, size_t frames);

// Moves a playing or paused music `frames` frames further into the song without
// handing them to the output: they are rendered and dropped, as if already heard,
// and the song goes on from there with the next frame the output plays. Returns
// the frames skipped (fewer when the song ended on the way, which ends the
// music; 0 for a music that is neither playing nor paused) and sets `*position`
// to where the song stands, packed as ChannelGetPosition packs it (0 when there
// is no such music).
size_t ChannelSkip(uint32_t music, size_t frames, uint32_t* position);

// The system says the playback device `deviceId` is gone (a headset unplugged).
// When it is the device output's, the music goes on silently on the clock from
// where it was heard, as the silent output plays, and standard error is told
// once. About once a second an output is opened again (on the device the system
// now names the default); when one opens, the music joins it where the show
// stands, heard on from the very frame the silent clock had come to, and
// standard error is told that too. An output that notices its own loss (a sound
// server gone) reports it the same way (audio_device.h).
void NoticeDeviceRemoved(uint32_t deviceId);

}  // namespace platform::audio
