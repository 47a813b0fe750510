// JpegReader: decodes one JPEG picture from an XF handle with libjpeg.
//
// The bytes come through a source manager of our own that reads with XF_Read and
// never goes past the end of its own file, even inside an archive whose stdio
// stream runs on into the next entry. Corrupt data does not end the process: the
// error handler jumps back into the call that met it, which returns false after
// one line naming the file on standard error. Of libjpeg's warnings (a premature
// end of data, for one) the first is passed on when the reader goes away, unless
// an error has already been reported: one line per damaged picture.
//
// Memory: the frame header's sizes are checked before libjpeg allocates anything
// for them. A picture is refused, in one line naming the file and why, when a
// side is longer than any texture can be (kLargestSide; the loader shrinks what
// the driver can't take, but never from more than this) or when it claims more
// pixels than its file can plausibly hold (kMostPixelsPerByte: the best a real
// encoder does on a flat picture is a few hundred). So decoding never needs
// more than a small multiple of the largest texture, nor of the file's length
// times kMostPixelsPerByte; the source buffers at most kLargestBuffer bytes.
//
// Use: Start(), then Width()/Height()/Components() to size a buffer, ReadRows().
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

class JpegReader {
 public:
  // `name` is only used in messages and must outlive the reader.
  JpegReader(int handle, const char* name);
  ~JpegReader();
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // The longest side of a picture we decode: GL_MAX_TEXTURE_SIZE of today's
  // drivers, and the most any texture of the show could ever use.
  static constexpr uint32_t kLargestSide = 16384;
  // The most pixels a picture may claim for each byte of its file.
  static constexpr uint64_t kMostPixelsPerByte = 1024;

  // Reads the header and starts decompression, to RGB when `rgbOutput` (grey
  // pictures are expanded) or in the file's own colour space otherwise. The
  // gamma is handed to libjpeg, which does not apply it. False for a picture
  // that can't be decoded or whose sizes are refused (see above).
  bool Start(bool rgbOutput, double gamma);

  int Width() const { return static_cast<int>(info_.output_width); }
  int Height() const { return static_cast<int>(info_.output_height); }
  int Components() const { return info_.output_components; }
  size_t ByteCount() const;

  // Reads every row, top first, one per decoder call, into `pixels`
  // (ByteCount() bytes, rows without gaps) and finishes the picture.
  bool ReadRows(uint8_t* pixels);

 private:
  // At most this many bytes of the file are buffered between decoder requests.
  // The whole of any of our pictures fits: libjpeg's fast Huffman decoder only
  // runs while several kilobytes are waiting in the buffer, so a small buffer
  // sends most blocks down its slow path (the same pixels, three times slower).
  static constexpr size_t kLargestBuffer = size_t{4} << 20;

  struct Source {
    jpeg_source_mgr pub;
    int handle;
    uint32_t end;  // the file's size: reading stops here
    uint32_t length;  // the picture's bytes, from where the reader started
    bool readAny;  // distinguishes an empty file from a premature end
    std::vector<JOCTET> buffer;  // the rest of the file, or kLargestBuffer of it
  };

  struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf resume;
    const char* name;
    bool failed;                            // an error was reported
    char firstWarning[JMSG_LENGTH_MAX];     // empty while there was none
  };

  static JpegReader& Of(j_common_ptr info);
  static JpegReader& Of(j_decompress_ptr info);
  static void ErrorExit(j_common_ptr info);
  static void EmitMessage(j_common_ptr info, int level);
  static void InitSource(j_decompress_ptr info);
  static boolean FillInputBuffer(j_decompress_ptr info);
  static void SkipInputData(j_decompress_ptr info, long count);
  static void TermSource(j_decompress_ptr info);

  void PrepareSource(int handle);
  // Whether the header's sizes are within the limits; says why not.
  bool SizesAccepted();

  jpeg_decompress_struct info_{};
  Errors errors_{};
  Source source_{};
};
