// Our own client of the sound server (PulseAudio, or PipeWire's PulseAudio
// service), through libpulse: one playback stream of 16-bit stereo, filled on
// libpulse's thread as the server asks for more. Unlike SDL's audio it tells how
// much of what it was handed the server still holds in front of the speaker,
// its own buffers and the sink's included: the stream's latency, asked as each
// block is written. SDL's pulseaudio driver keeps that to itself.
#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>

#include <cstdio>

#include "platform/audio.h"
#include "platform/audio_outputs.h"

namespace platform::audio {

namespace server_output {

// How much sound the server is asked to hold for us, on top of the sink's own
// buffer. The heard position counts what it really holds, so a long buffer costs
// the picture nothing, and it keeps the sound going while a busy machine keeps
// the server from asking for more: the server passes our sound on to its sink
// through its main thread, an ordinary one (nice -11 as a desktop runs it),
// whose requests came up to 670 ms apart on two cores shared by a dozen busy
// processes, and a sink takes up to its own latency at once (280 ms for a null
// sink that no client asks to be quick). With 300 ms the server ran dry 11 to
// 15 times a show there (load average 10); with this, not once at 12, nor
// with a busy loop on each core besides; once or twice at 16 to 21, where the
// server's requests came further apart still. What it costs is a pause heard that much later than it is
// seen (a seek drops what the server holds: Drop).
// PULSE_LATENCY_MSEC overrides it, as it does for every client.
constexpr pa_usec_t kAheadUsec = 1000 * PA_USEC_PER_MSEC;
// The server asks for more in pieces of at least this much.
constexpr pa_usec_t kPieceUsec = 10 * PA_USEC_PER_MSEC;
// The id removal events name this output by; SDL's own ids are small counters.
constexpr uint32_t kServerOutputId = 0x7073'6e64;
constexpr size_t kFrameBytes = sizeof(int16_t) * kChannels;

struct Server {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  pa_sample_spec format{};
  DeviceFill fill = nullptr;
  bool started = false;   // no fill before Start: the layer's clock starts there
  uint64_t held = 0;      // frames ahead of the speaker once the block being handed over is in
  uint64_t underruns = 0; // times the server ran out of sound to play
  bool dropped = false;   // a drop emptied the stream: the next running dry is its doing
};

Server server;

uint64_t UsecToFrames(pa_usec_t usec) { return usec * server.format.rate / PA_USEC_PER_SEC; }

// What the stream still holds in front of the speaker now (0 before the server
// has said, or while it has run dry).
uint64_t FramesAheadOfSpeaker() {
  pa_usec_t usec = 0;
  int negative = 0;
  if (pa_stream_get_latency(server.stream, &usec, &negative) != 0 || negative) return 0;
  return UsecToFrames(usec);
}

// On libpulse's thread, its lock held: hands the server `bytes` of new sound.
void Write(pa_stream* stream, size_t bytes) {
  while (server.started && bytes >= kFrameBytes) {
    void* data = nullptr;
    size_t length = bytes;
    if (pa_stream_begin_write(stream, &data, &length) != 0 || data == nullptr) return;
    length -= length % kFrameBytes;
    if (length == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    const size_t frames = length / kFrameBytes;
    server.held = FramesAheadOfSpeaker() + frames;
    server.fill(static_cast<int16_t*>(data), frames);
    pa_stream_write(stream, data, length, nullptr, 0, PA_SEEK_RELATIVE);
    bytes -= length;
  }
}

// Asks the server where its playback stands. libpulse answers the latency from
// the last answer and the time since, as if the sound had played on meanwhile:
// after the server ran dry that overstated what was played by the whole gap,
// for as long as the next answer took (the picture came up to 150 ms early).
void AskWherePlaybackStands(pa_stream* stream) {
  pa_operation* asked = pa_stream_update_timing_info(stream, nullptr, nullptr);
  if (asked != nullptr) pa_operation_unref(asked);
}

void OnWritable(pa_stream* stream, size_t bytes, void*) {
  Write(stream, bytes);
  AskWherePlaybackStands(stream);
}

// Asks for our thread to run before ordinary ones, as the sound server's own
// threads do: on a machine whose every core is busy it may otherwise wait longer
// than any buffer lasts. Only where the system allows it (as root, or with a
// real-time allowance); elsewhere it stays as it was.
void OnLoopThread(pa_mainloop_api*, void*) {
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_RR);
  pthread_setschedparam(pthread_self(), SCHED_RR, &priority);
}

void OnUnderflow(pa_stream* stream, void*) {
  if (!server.dropped) ++server.underruns;
  server.dropped = false;
  AskWherePlaybackStands(stream);
}

void OnStateChange() { pa_threaded_mainloop_signal(server.loop, 0); }
void OnContextState(pa_context*, void*) { OnStateChange(); }
void OnStreamState(pa_stream*, void*) { OnStateChange(); }

// The server went away during the show (or dropped our stream): the audio
// layer plays on silently and connects anew once a server answers again, since
// a context, once failed, never reconnects by itself.
void OnContextLost(pa_context* context, void*) {
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) ReportDeviceLost();
}
void OnStreamLost(pa_stream* stream, void*) {
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) ReportDeviceLost();
}

// Waits (the lock held) until `state()` is ready or no longer good.
template <typename State, typename Ready, typename Good>
bool WaitUntilReady(State state, Ready ready, Good good) {
  for (;;) {
    const auto now = state();
    if (now == ready) return true;
    if (!good(now)) return false;
    pa_threaded_mainloop_wait(server.loop);
  }
}

bool ConnectContext() {
  server.context = pa_context_new(pa_threaded_mainloop_get_api(server.loop), "Vantaris");
  if (server.context == nullptr) return false;
  pa_context_set_state_callback(server.context, OnContextState, nullptr);
  // No server started for us: without one, SDL's audio plays.
  if (pa_context_connect(server.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) != 0) return false;
  return WaitUntilReady([] { return pa_context_get_state(server.context); }, PA_CONTEXT_READY,
                        [](pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); });
}

bool ConnectStream() {
  server.stream = pa_stream_new(server.context, "Vantaris Tessary", &server.format, nullptr);
  if (server.stream == nullptr) return false;
  pa_stream_set_state_callback(server.stream, OnStreamState, nullptr);
  pa_stream_set_write_callback(server.stream, OnWritable, nullptr);
  pa_stream_set_underflow_callback(server.stream, OnUnderflow, nullptr);
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<uint32_t>(-1);
  attributes.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kAheadUsec, &server.format));
  attributes.prebuf = static_cast<uint32_t>(-1);
  attributes.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kPieceUsec, &server.format));
  attributes.fragsize = static_cast<uint32_t>(-1);
  // Not PA_STREAM_ADJUST_LATENCY: that would give the sink half of it, and the
  // buffer that outlasts a busy machine is ours.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                                    PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(server.stream, nullptr, &attributes, flags, nullptr, nullptr) != 0) return false;
  return WaitUntilReady([] { return pa_stream_get_state(server.stream); }, PA_STREAM_READY,
                        [](pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); });
}

void Close() {
  if (server.loop == nullptr) return;
  pa_threaded_mainloop_lock(server.loop);
  if (server.stream != nullptr) {
    pa_stream_set_state_callback(server.stream, nullptr, nullptr);
    pa_stream_set_write_callback(server.stream, nullptr, nullptr);
    pa_stream_disconnect(server.stream);
    pa_stream_unref(server.stream);
  }
  if (server.context != nullptr) {
    pa_context_set_state_callback(server.context, nullptr, nullptr);
    pa_context_disconnect(server.context);
    pa_context_unref(server.context);
  }
  pa_threaded_mainloop_unlock(server.loop);
  pa_threaded_mainloop_stop(server.loop);
  pa_threaded_mainloop_free(server.loop);
  if (server.started && server.underruns > 0) {
    std::fprintf(stderr, "Vantaris: the sound server ran dry %llu times\n",
                 static_cast<unsigned long long>(server.underruns));
  }
  server = Server{};
}

int Open(int rate, DeviceFill fill) {
  server = Server{};
  server.format = {PA_SAMPLE_S16NE, static_cast<uint32_t>(rate), kChannels};
  server.fill = fill;
  server.loop = pa_threaded_mainloop_new();
  if (server.loop == nullptr || pa_threaded_mainloop_start(server.loop) != 0) {
    if (server.loop != nullptr) pa_threaded_mainloop_free(server.loop);
    server = Server{};
    return kErrorNoDevice;
  }
  pa_threaded_mainloop_lock(server.loop);
  pa_mainloop_api_once(pa_threaded_mainloop_get_api(server.loop), OnLoopThread, nullptr);
  const bool ready = ConnectContext() && ConnectStream();
  if (ready) {
    pa_context_set_state_callback(server.context, OnContextLost, nullptr);
    pa_stream_set_state_callback(server.stream, OnStreamLost, nullptr);
  }
  pa_threaded_mainloop_unlock(server.loop);
  if (ready) return kErrorNone;
  Close();
  return kErrorNoDevice;
}

uint64_t HeldFrames() { return server.held; }

void Start() {
  if (server.stream == nullptr) return;
  pa_threaded_mainloop_lock(server.loop);
  server.started = true;
  // What the server asked for while we waited for the start.
  Write(server.stream, pa_stream_writable_size(server.stream));
  pa_operation* uncork = pa_stream_cork(server.stream, 0, nullptr, nullptr);
  if (uncork != nullptr) pa_operation_unref(uncork);
  pa_threaded_mainloop_unlock(server.loop);
}

uint32_t Id() { return server.stream != nullptr ? kServerOutputId : 0; }

// A seek: what the server holds (up to the whole buffer) was rendered from the
// old place. Dropped, the server asks for the new place at once; the heard
// position follows from the stream's latency with the next block.
void Drop() {
  if (server.stream == nullptr) return;
  pa_threaded_mainloop_lock(server.loop);
  pa_operation* flushed = pa_stream_flush(server.stream, nullptr, nullptr);
  if (flushed != nullptr) pa_operation_unref(flushed);
  server.dropped = true;
  AskWherePlaybackStands(server.stream);
  pa_threaded_mainloop_unlock(server.loop);
}

}  // namespace server_output

const DeviceOutput kServerOutput{server_output::Open,  server_output::HeldFrames, server_output::Start,
                                 server_output::Close, server_output::Id,         nullptr,
                                 server_output::Drop};

}  // namespace platform::audio
