/*
 * Encodes a surface as PNG into a string in memory, then puts those bytes on disk. writePng hangs
 * its own callbacks on a bare SDL stream, and SDL_image drives them while it encodes; they all
 * reach one Encoded on writePng's stack through the stream's data1 pointer. The output file is
 * opened only once encoding has succeeded, so a failed encode leaves whatever stood at the path
 * untouched.
 */
#include "engine/platform/png_file.h"

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <new>

#include "engine/log.h"
#include "engine/output_file.h"

namespace engine::platform {

namespace {

// The encoder's output, growing as it writes.
struct Encoded {
  std::string bytes;
  // A seek may leave this past the end; the next write then grows the string over the gap, which
  // resize fills with zero bytes.
  size_t at = 0;
};

Encoded& encodedOf(SDL_RWops* stream) {
  return *static_cast<Encoded*>(stream->hidden.unknown.data1);
}

Sint64 encodedSize(SDL_RWops* stream) {
  return static_cast<Sint64>(encodedOf(stream).bytes.size());
}

Sint64 seekEncoded(SDL_RWops* stream, Sint64 offset, int whence) {
  Encoded& encoded = encodedOf(stream);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(encoded.at)
                                              : static_cast<Sint64>(encoded.bytes.size());
  // SDL_SetError returns -1, which is also how a failed seek is reported.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  encoded.at = static_cast<size_t>(base + offset);
  return base + offset;
}

size_t readNothing(SDL_RWops* /*stream*/, void* /*data*/, size_t /*size*/, size_t /*count*/) {
  return 0;
}

size_t writeEncoded(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  Encoded& encoded = encodedOf(stream);
  const size_t length = size * count;
  // The encoder is C: running out of memory is said by writing nothing, never by throwing.
  try {
    // Only a write past the end grows the string: with 10 bytes held and the position at 4,
    // writing 3 replaces bytes 4 to 6 and the size stays 10.
    if (encoded.at + length > encoded.bytes.size()) encoded.bytes.resize(encoded.at + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::memcpy(encoded.bytes.data() + encoded.at, data, length);
  encoded.at += length;
  return count;
}

int closeEncoded(SDL_RWops* stream) {
  // The Encoded belongs to writePng's stack frame, so only the stream is freed here.
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

bool writePng(SDL_Surface& surface, const std::string& path) {
  Encoded encoded;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    warn("cannot write " + path + ": " + SDL_GetError());
    return false;
  }
  stream->size = encodedSize;
  stream->seek = seekEncoded;
  stream->read = readNothing;
  stream->write = writeEncoded;
  stream->close = closeEncoded;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &encoded;
  // The 1 has SDL_image close the stream when it is done, which runs closeEncoded.
  if (IMG_SavePNG_RW(&surface, stream, 1) != 0) {
    warn("cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  OutputFile file;
  std::string problem;
  if (!file.open(path, problem)) {
    warn("cannot write " + path + ": " + problem);
    return false;
  }
  if (!file.write(encoded.bytes, problem) || !file.close(problem)) {
    // A picture cut short is no picture: the file it emptied goes.
    std::error_code error;
    // Only a regular file is removed; a path that names a device stays.
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
    warn("cannot write " + path + ": " + problem);
    return false;
  }
  return true;
}

}  // namespace engine::platform
