// A system without libpulse: no sound server to ask, SDL's audio plays.
#include "platform/audio.h"
#include "platform/audio_outputs.h"

namespace platform::audio {

namespace server_output {

int Open(int, DeviceFill) { return kErrorNoDevice; }
uint64_t HeldFrames() { return 0; }
void Nothing() {}
uint32_t Id() { return 0; }

}  // namespace server_output

const DeviceOutput kServerOutput{server_output::Open, server_output::HeldFrames, server_output::Nothing,
                                 server_output::Nothing, server_output::Id, nullptr, nullptr};

}  // namespace platform::audio
