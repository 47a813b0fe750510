// Placeholder until the audio layer lands: no output, no music.
#include "platform/audio.h"

namespace platform::audio {

void SelectOutput(Output) {}
bool Init(int, int, int) { return true; }
int ErrorGetCode() { return 0; }
void Start() {}
void Free() {}
uint32_t MusicLoad(const void*, size_t) { return 0; }
void MusicPlay(uint32_t) {}
void ChannelStop(uint32_t) {}
void ChannelPause(uint32_t) {}
void ChannelResume(uint32_t) {}
void MusicFree(uint32_t) {}
uint32_t ChannelGetPosition(uint32_t) { return 0; }
int ChannelIsActive(uint32_t) { return 0; }
size_t RenderOffline(int16_t*, size_t) { return 0; }

}  // namespace platform::audio
