#include "engine/picture_header.h"

#include "engine/byte_order.h"

namespace engine {

namespace {

using namespace std::string_view_literals;

unsigned byteAt(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

const unsigned char* bytesAt(std::string_view bytes, size_t at) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + at;
}

uint32_t bigEndian(std::string_view bytes, size_t at, int count) {
  return engine::bigEndian(bytesAt(bytes, at), count);
}

uint32_t littleEndian(std::string_view bytes, size_t at, int count) {
  return engine::littleEndian(bytesAt(bytes, at), count);
}

bool has(std::string_view bytes, size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() && bytes.substr(at, text.size()) == text;
}

std::optional<PictureFormat> decodedFormat(std::string_view bytes) {
  if (has(bytes, 0, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (has(bytes, 0, "\xFF\xD8")) return PictureFormat::Jpeg;
  if (has(bytes, 0, "GIF87a") || has(bytes, 0, "GIF89a")) return PictureFormat::Gif;
  if (has(bytes, 0, "BM")) return PictureFormat::Bmp;
  return std::nullopt;
}

const char* nameOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Bmp:
      break;
  }
  return "BMP";
}

// The other formats a picture may be saved in, so that the warning says what a
// file really is; empty for none of them.
std::string_view otherFormat(std::string_view bytes) {
  if (has(bytes, 0, "RIFF") && has(bytes, 8, "WEBP")) return "WebP";
  if (has(bytes, 4, "ftyp") && (has(bytes, 8, "avif") || has(bytes, 8, "avis"))) return "AVIF";
  if (has(bytes, 0, "\xFF\x0A") || has(bytes, 0, "\0\0\0\x0CJXL "sv)) return "JPEG XL";
  if (has(bytes, 0, "II*\0"sv) || has(bytes, 0, "MM\0*"sv)) return "TIFF";
  if (has(bytes, 0, "\0\0\1\0"sv)) return "ICO";
  if (has(bytes, 0, "\0\0\2\0"sv)) return "CUR";
  if (has(bytes, 0, "qoif")) return "QOI";
  if (has(bytes, 0, "gimp xcf")) return "XCF";
  if (has(bytes, 0, "/* XPM */")) return "XPM";
  if (has(bytes, 0, "FORM") && (has(bytes, 8, "ILBM") || has(bytes, 8, "PBM "))) return "ILBM";
  if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
      (bytes[2] == ' ' || bytes[2] == '\t' || bytes[2] == '\r' || bytes[2] == '\n'))
    return "PNM";
  if (bytes.size() >= 3 && bytes[0] == 0x0A && byteAt(bytes, 1) <= 5 && bytes[2] == 1) return "PCX";
  if (bytes.substr(0, 4096).find("<svg") != std::string_view::npos) return "SVG";
  // TGA has no mark at its start; its newer files end with one.
  if (bytes.size() >= 44 && has(bytes, bytes.size() - 18, "TRUEVISION-XFILE.\0"sv)) return "TGA";
  return {};
}

// A PNG's first chunk is its header, which alone gives its size.
void readPng(std::string_view bytes, PictureHeader& header) {
  if (bytes.size() < 24) return;
  if (!has(bytes, 12, "IHDR")) {
    header.problem = "is a PNG that does not begin with its header";
    return;
  }
  header.frames.push_back({bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)});
}

uint32_t magnitude(uint32_t field) {
  const auto value = static_cast<int32_t>(field);
  return value < 0 ? 0U - field : field;
}

// A BMP gives its size after the 14-byte file header: in 16-bit fields in the
// oldest header, of 12 bytes, and in signed 32-bit ones in every later header,
// of 40 bytes or more (a height below zero means the rows run top down).
void readBmp(std::string_view bytes, PictureHeader& header) {
  if (bytes.size() < 18) return;
  const uint32_t headerSize = littleEndian(bytes, 14, 4);
  if (headerSize == 12) {
    if (bytes.size() >= 22) {
      header.frames.push_back({littleEndian(bytes, 18, 2), littleEndian(bytes, 20, 2)});
    }
    return;
  }
  if (headerSize < 40) {
    header.problem = "is a BMP whose header is of no known kind";
    return;
  }
  if (bytes.size() >= 26) {
    header.frames.push_back(
        {magnitude(littleEndian(bytes, 18, 4)), magnitude(littleEndian(bytes, 22, 4))});
  }
}

constexpr unsigned kWidestGifCode = 12;

size_t colourTableBytes(unsigned flags) {
  return (flags & 0x80) != 0 ? 3U << ((flags & 7) + 1) : 0;
}

size_t pastSubBlocks(std::string_view bytes, size_t at) {
  while (at < bytes.size()) {
    const unsigned length = byteAt(bytes, at++);
    if (length == 0) break;
    at += length;
  }
  return at;
}

// A GIF's screen holds any number of images, each of its own size, with
// extensions between them. A decoder skips a byte that starts no block and
// looks on for an image, so a GIF whose blocks do not follow on one another
// could hide one from this walk: it is refused.
void readGif(std::string_view bytes, PictureHeader& header) {
  if (bytes.size() < 13) return;
  header.frames.push_back({littleEndian(bytes, 6, 2), littleEndian(bytes, 8, 2)});
  size_t at = 13 + colourTableBytes(byteAt(bytes, 10));
  while (at < bytes.size()) {
    const unsigned block = byteAt(bytes, at++);
    if (block == ';') return;
    if (block == '!') {
      at = pastSubBlocks(bytes, at + 1);
    } else if (block == ',') {
      if (at + 9 > bytes.size()) return;
      const PictureSize size{littleEndian(bytes, at + 4, 2), littleEndian(bytes, at + 6, 2)};
      header.frames.push_back(size);
      // A decoder passes over an image it cannot start, and looks for the next
      // one among that image's coded bytes, where this walk cannot follow.
      const std::string image = "is a GIF whose image at byte " + std::to_string(at - 1);
      if (size.width == 0 || size.height == 0) {
        header.problem = image + " has no pixels";
        return;
      }
      // After the colour table, the width of the codes that start the pixels.
      const size_t codes = at + 9 + colourTableBytes(byteAt(bytes, at + 8));
      if (codes < bytes.size() && byteAt(bytes, codes) > kWidestGifCode) {
        header.problem =
            image + " has codes wider than " + std::to_string(kWidestGifCode) + " bits";
        return;
      }
      at = pastSubBlocks(bytes, codes + 1);
    } else {
      header.problem = "is a GIF with a block of no known kind at byte " + std::to_string(at - 1);
      return;
    }
  }
}

bool isFrameHeader(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// A JPEG's frame headers stand among its other segments, and after its coded
// data. A decoder finds the next marker past any bytes that are none and past
// fill bytes (0xFF repeated), and skips a segment by its length: so does this
// walk, and it reads every frame header it meets.
void readJpeg(std::string_view bytes, PictureHeader& header) {
  size_t at = 2;
  for (;;) {
    while (at < bytes.size() && byteAt(bytes, at) != 0xFF) ++at;
    while (at < bytes.size() && byteAt(bytes, at) == 0xFF) ++at;
    if (at >= bytes.size()) return;
    const unsigned marker = byteAt(bytes, at++);
    if (marker == 0xD9) return;
    // 0x00 marks a 0xFF within coded data; 0x01 and 0xD0 to 0xD8 carry no
    // segment.
    if (marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (at + 2 > bytes.size()) return;
    const uint32_t length = bigEndian(bytes, at, 2);
    if (length < 2) {
      header.problem = "is a JPEG whose segment at byte " + std::to_string(at - 2) +
                       " is shorter than its own length field";
      return;
    }
    if (isFrameHeader(marker)) {
      if (at + 7 > bytes.size()) return;
      header.frames.push_back({bigEndian(bytes, at + 5, 2), bigEndian(bytes, at + 3, 2)});
    }
    at += length;
  }
}

}  // namespace

PictureHeader readPictureHeader(std::string_view bytes) {
  PictureHeader header;
  if (bytes.empty()) {
    header.problem = "is empty";
    return header;
  }
  header.format = decodedFormat(bytes);
  if (!header.format) {
    const std::string_view other = otherFormat(bytes);
    header.problem = "is " +
                     (other.empty() ? std::string("in no format known here") : std::string(other)) +
                     ", not PNG, JPEG, GIF or BMP";
    return header;
  }
  switch (*header.format) {
    case PictureFormat::Png:
      readPng(bytes, header);
      break;
    case PictureFormat::Jpeg:
      readJpeg(bytes, header);
      break;
    case PictureFormat::Gif:
      readGif(bytes, header);
      break;
    case PictureFormat::Bmp:
      readBmp(bytes, header);
      break;
  }
  if (!header.problem.empty()) return header;
  if (header.frames.empty()) {
    header.problem = std::string("is a ") + nameOf(*header.format) + " that gives no size";
    return header;
  }
  for (const PictureSize& frame : header.frames) {
    if (frame.width > kLargestPictureSide || frame.height > kLargestPictureSide) {
      header.problem = "claims " + std::to_string(frame.width) + " x " +
                       std::to_string(frame.height) + " pixels, more than " +
                       std::to_string(kLargestPictureSide) + " a side";
      break;
    }
  }
  return header;
}

}  // namespace engine
