// JpegReader: libjpeg over XF with a bounded source and a recovering error handler.
//
// Every public call that enters libjpeg sets its own resume point with setjmp, so
// a longjmp from ErrorExit only ever crosses libjpeg's C frames and our callbacks,
// none of which hold objects with destructors.
#include "gfx/jpeg_reader.h"

#include <jerror.h>

#include <algorithm>

#include "gfx/texture_layers.h"
#include "io/xf.h"

namespace {

// What the source hands the decoder when the file ends early, as the standard
// stdio source does: an end-of-image marker, so the picture completes.
constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

}  // namespace

JpegReader::JpegReader(int handle, const char* name) {
  info_.err = jpeg_std_error(&errors_.pub);
  errors_.pub.error_exit = ErrorExit;
  errors_.pub.emit_message = EmitMessage;
  errors_.name = name;
  info_.client_data = this;
  PrepareSource(handle);
}

JpegReader::~JpegReader() {
  const bool warned = errors_.firstWarning[0] != '\0';
  if (!errors_.failed && warned) {
    std::fprintf(stderr, "LoadTexture: '%s': %s\n", errors_.name, errors_.firstWarning);
  }
  // A warning is a picture cut short or damaged: decoded, but not as it was made.
  if (errors_.failed || warned) NoteUnreadPicture(errors_.name);
  // Safe in every state: before creation, after an error, after finishing.
  jpeg_destroy_decompress(&info_);
}

void JpegReader::PrepareSource(int handle) {
  source_.pub.init_source = InitSource;
  source_.pub.fill_input_buffer = FillInputBuffer;
  source_.pub.skip_input_data = SkipInputData;
  source_.pub.resync_to_restart = jpeg_resync_to_restart;
  source_.pub.term_source = TermSource;
  source_.handle = handle;
  // The file's size bounds every read; the handle's position is kept.
  const uint32_t start = XF_Tell(handle);
  source_.end = XF_SeekEnd(handle, 0) ? XF_Tell(handle) : 0;
  XF_Seek(handle, start);
  source_.length = source_.end > start ? source_.end - start : 0;
  source_.buffer.resize(std::min<size_t>(source_.length, kLargestBuffer));
}

bool JpegReader::SizesAccepted() {
  const uint32_t width = info_.image_width;
  const uint32_t height = info_.image_height;
  const uint64_t pixels = uint64_t{width} * height;
  if (width > kLargestSide || height > kLargestSide) {
    std::fprintf(stderr, "%s: %ux%u pixels is larger than any texture\n", errors_.name, width, height);
  } else if (pixels > uint64_t{source_.length} * kMostPixelsPerByte) {
    std::fprintf(stderr, "%s: %ux%u pixels cannot come from a file of %u bytes\n", errors_.name, width,
                 height, source_.length);
  } else {
    return true;
  }
  errors_.failed = true;  // this line says all: no warning after it
  return false;
}

bool JpegReader::Start(bool rgbOutput, double gamma) {
  if (setjmp(errors_.resume) != 0) return false;
  jpeg_create_decompress(&info_);
  info_.src = &source_.pub;
  jpeg_read_header(&info_, TRUE);
  if (!SizesAccepted()) return false;
  if (rgbOutput) info_.out_color_space = JCS_RGB;
  info_.dct_method = JDCT_FLOAT;
  info_.output_gamma = gamma;
  jpeg_start_decompress(&info_);
  return true;
}

size_t JpegReader::ByteCount() const {
  return static_cast<size_t>(info_.output_width) * info_.output_height *
         static_cast<size_t>(info_.output_components);
}

bool JpegReader::ReadRows(uint8_t* pixels) {
  if (setjmp(errors_.resume) != 0) return false;
  const size_t stride = static_cast<size_t>(info_.output_width) * info_.output_components;
  while (info_.output_scanline < info_.output_height) {
    JSAMPROW row = pixels + info_.output_scanline * stride;
    // Our source never suspends, so no row means the decoder gave up.
    if (jpeg_read_scanlines(&info_, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info_);
  return true;
}

JpegReader& JpegReader::Of(j_common_ptr info) {
  return *static_cast<JpegReader*>(info->client_data);
}

JpegReader& JpegReader::Of(j_decompress_ptr info) {
  return *static_cast<JpegReader*>(info->client_data);
}

void JpegReader::ErrorExit(j_common_ptr info) {
  JpegReader& reader = Of(info);
  char message[JMSG_LENGTH_MAX];
  info->err->format_message(info, message);
  std::fprintf(stderr, "LoadTexture: cannot decode '%s': %s\n", reader.errors_.name, message);
  reader.errors_.failed = true;
  std::longjmp(reader.errors_.resume, 1);
}

void JpegReader::EmitMessage(j_common_ptr info, int level) {
  // Levels 0 and up are trace messages, which we never ask for.
  if (level >= 0) return;
  // A damaged picture can warn once per scanline: the first warning tells.
  if (info->err->num_warnings++ > 0) return;
  info->err->format_message(info, Of(info).errors_.firstWarning);
}

void JpegReader::InitSource(j_decompress_ptr info) { Of(info).source_.readAny = false; }

boolean JpegReader::FillInputBuffer(j_decompress_ptr info) {
  Source& source = Of(info).source_;
  const uint32_t position = XF_Tell(source.handle);
  const uint32_t left = source.end > position ? source.end - position : 0;
  const uint32_t count = static_cast<uint32_t>(std::min<size_t>(left, source.buffer.size()));
  if (count > 0 && XF_Read(source.buffer.data(), count, source.handle)) {
    source.pub.next_input_byte = source.buffer.data();
    source.pub.bytes_in_buffer = count;
    source.readAny = true;
    return TRUE;
  }
  if (!source.readAny) ERREXIT(info, JERR_INPUT_EMPTY);
  WARNMS(info, JWRN_JPEG_EOF);
  source.pub.next_input_byte = kEndOfImage;
  source.pub.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void JpegReader::SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  Source& source = Of(info).source_;
  const size_t skip = static_cast<size_t>(count);
  if (skip <= source.pub.bytes_in_buffer) {
    source.pub.next_input_byte += skip;
    source.pub.bytes_in_buffer -= skip;
    return;
  }
  // Skip the rest on the file itself, stopping at its end; the next fill then
  // reports the premature end.
  const uint64_t target = XF_Tell(source.handle) + (skip - source.pub.bytes_in_buffer);
  XF_Seek(source.handle, static_cast<uint32_t>(std::min<uint64_t>(target, source.end)));
  source.pub.bytes_in_buffer = 0;
}

void JpegReader::TermSource(j_decompress_ptr) {}
