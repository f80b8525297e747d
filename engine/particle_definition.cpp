/*
 * Turns the text of a particle file into a ParticleDefinition, or into null and a reason.
 * parseParticleDefinition() gathers the dict of the XML property list into a table of keys, then
 * copies numbers from it over the struct's defaults, so a setting the file leaves out keeps its
 * default. An embedded picture goes through decodeBase64() and then inflateBytes(). Number
 * problems collect in the table and are looked at once, so that check has to stay behind the last
 * read().
 */
#include "engine/particle_definition.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "engine/checks.h"

namespace engine {

namespace {

// Each live particle is drawn every frame; a file asking for more is not one
// the game can show.
constexpr double kMostParticles = 5000;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The property list's values by key. Keys are compared without case: files in
// the wild spell a few of them with a capital first letter.
class Properties {
 public:
  // Keys that differ only in case share one entry, and the later one in the file wins.
  void set(const std::string& key, std::string value) { values_[lower(key)] = std::move(value); }
  [[nodiscard]] bool has(const std::string& key) const { return values_.contains(lower(key)); }
  [[nodiscard]] std::optional<std::string> text(const std::string& key) const {
    auto it = values_.find(lower(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  // A number given under `key` must be finite and within the bounds; the first
  // that is not is kept as the file's problem.
  void read(const std::string& key, float& out, double lowest = -kLargestAssetNumber,
            double highest = kLargestAssetNumber) {
    if (auto value = text(key)) {
      char* end = nullptr;
      const double parsed = std::strtod(value->c_str(), &end);
      // Text that does not start with a number, empty text included, counts as not given: `out`
      // keeps its default and no problem is noted. Trailing text is ignored, so "12px" reads as
      // 12.
      if (end == value->c_str()) return;
      if (!within(parsed, lowest, highest)) {
        // Only the first problem is kept, in the order of the read() calls and not of the file.
        // The value is cut to 32 bytes to keep the message short.
        if (problem_.empty())
          problem_ = key + " of \"" + value->substr(0, 32) + "\" is not a number it can use";
        return;
      }
      out = static_cast<float>(parsed);
    }
  }
  // Each channel has its own key, so "startColor" reads "startColorRed", "startColorGreen" and so
  // on; a missing channel keeps its default.
  void readColor(const std::string& prefix, Color4f& out) {
    read(prefix + "Red", out.r);
    read(prefix + "Green", out.g);
    read(prefix + "Blue", out.b);
    read(prefix + "Alpha", out.a);
  }

  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  std::map<std::string, std::string> values_;
  std::string problem_;
};

}  // namespace

// The `placeholder` flag lets ParticleSystem::init() swap the endless default duration for a short
// one. With these numbers a particle leaves at 60 to 120 degrees and covers 25 to 35 units in its
// 0.5 s, shrinking from 16 to 8 while its alpha falls to 0.
ParticleDefinition standInParticles() {
  ParticleDefinition d;
  d.placeholder = true;
  d.maxParticles = 10;
  d.lifespan = 0.5F;
  d.angle = 90;
  d.angleVariance = 30;
  d.speed = 60;
  d.speedVariance = 10;
  d.startSize = 16;
  d.finishSize = 8;
  d.finishColor = {1, 1, 1, 0};
  return d;
}

// Collects 6 bits per character in `bits` and writes a byte whenever 8 or more are waiting. "QUI="
// gives 0x41 after "QU" with 4 bits left over, then 0x42 after "I" with 2 left, which are dropped
// at the padding.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
  std::array<int, 256> value{};
  // -1 marks bytes outside the alphabet; 0 cannot, as it is the value of "A".
  value.fill(-1);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i)
    value[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  out.clear();
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    if (std::isspace(c)) continue;
    if (c == '=') break;
    if (value[c] < 0) return false;
    // Bits already written out are shifted off the top in time; that is well defined for an
    // unsigned type, and at most 14 low bits are ever still needed.
    bits = (bits << 6) | static_cast<uint32_t>(value[c]);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
    }
  }
  // Text with no whole byte in it, such as only whitespace or padding, counts as a failure too.
  return !out.empty();
}

// Unpacks in steps of 16384 bytes, so the size limit is tested as the data grows and not after the
// whole of it is in memory. Use `out` only on Done: after NotPacked it may hold the part that did
// inflate.
Inflated inflateBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
  z_stream stream{};
  // 15 window bits plus 32: take a gzip or a zlib header, whichever it is.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return Inflated::NotPacked;
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = static_cast<uInt>(in.size());
  out.clear();
  std::array<unsigned char, 16384> buffer{};
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // Input that is not packed, is damaged or ends too early leaves here with an error status, and
    // so becomes NotPacked below.
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    // Tested after the chunk is added, so `out` passes the limit by at most one chunk before it is
    // emptied.
    if (out.size() > kLargestEmbeddedPicture) {
      inflateEnd(&stream);
      out.clear();
      return Inflated::TooLarge;
    }
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END && !out.empty() ? Inflated::Done : Inflated::NotPacked;
}

// Works in stages, each of which can end with null and `problem` set: XML, property list, emitter
// keys, numbers, picture. On success `problem` is left untouched, so the returned pointer is what
// tells the outcome.
std::unique_ptr<ParticleDefinition> parseParticleDefinition(const std::string& text,
                                                            std::string& problem) {
  tinyxml2::XMLDocument document;
  if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
    problem = std::string("not XML: ") + document.ErrorStr();
    return nullptr;
  }
  const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
  const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
  if (!dict) {
    problem = "no property list";
    return nullptr;
  }
  Properties properties;
  for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
       key = key->NextSiblingElement("key")) {
    // A property list pairs each key with the element right after it; the two are siblings, not
    // nested.
    const tinyxml2::XMLElement* value = key->NextSiblingElement();
    if (!value || !key->GetText()) continue;
    const std::string type = value->Name();
    // Booleans carry their value in the element's name and have no text, so they are stored as
    // numbers that read() can parse.
    if (type == "true" || type == "false") {
      properties.set(key->GetText(), type == "true" ? "1" : "0");
    } else {
      properties.set(key->GetText(), value->GetText() ? value->GetText() : "");
    }
  }
  // These two keys tell an emitter from other property lists. Only their presence is tested here,
  // not their values.
  if (!properties.has("maxParticles") || !properties.has("particleLifespan")) {
    problem = "no emitter settings";
    return nullptr;
  }

  auto definition = std::make_unique<ParticleDefinition>();
  ParticleDefinition& d = *definition;
  // Stays 0 when maxParticles holds no number, which gives an emitter that emits nothing. The
  // bounds on the read keep the cast to int in range.
  float number = 0;
  properties.read("maxParticles", number, 0, kMostParticles);
  d.maxParticles = static_cast<int>(number);
  float duration = -1;
  properties.read("duration", duration);
  d.duration = duration;
  float emitter = 0;
  properties.read("emitterType", emitter);
  // The fraction is dropped first, so 1 and 1.5 both mean radial; 0, 2 or a missing key mean
  // gravity.
  d.emitter = static_cast<int>(emitter) == 1 ? ParticleDefinition::Emitter::Radial
                                             : ParticleDefinition::Emitter::Gravity;
  properties.read("angle", d.angle);
  properties.read("angleVariance", d.angleVariance);
  properties.read("particleLifespan", d.lifespan);
  properties.read("particleLifespanVariance", d.lifespanVariance);
  properties.read("startParticleSize", d.startSize);
  properties.read("startParticleSizeVariance", d.startSizeVariance);
  properties.read("finishParticleSize", d.finishSize);
  properties.read("finishParticleSizeVariance", d.finishSizeVariance);
  properties.read("rotationStart", d.rotationStart);
  properties.read("rotationStartVariance", d.rotationStartVariance);
  properties.read("rotationEnd", d.rotationEnd);
  properties.read("rotationEndVariance", d.rotationEndVariance);
  properties.readColor("startColor", d.startColor);
  properties.readColor("startColorVariance", d.startColorVariance);
  properties.readColor("finishColor", d.finishColor);
  properties.readColor("finishColorVariance", d.finishColorVariance);
  properties.read("sourcePositionVariancex", d.sourceVariance.x);
  properties.read("sourcePositionVariancey", d.sourceVariance.y);
  properties.read("gravityx", d.gravity.x);
  properties.read("gravityy", d.gravity.y);
  properties.read("speed", d.speed);
  properties.read("speedVariance", d.speedVariance);
  properties.read("radialAcceleration", d.radialAcceleration);
  properties.read("radialAccelVariance", d.radialAccelerationVariance);
  properties.read("tangentialAcceleration", d.tangentialAcceleration);
  properties.read("tangentialAccelVariance", d.tangentialAccelerationVariance);
  properties.read("maxRadius", d.maxRadius);
  properties.read("maxRadiusVariance", d.maxRadiusVariance);
  properties.read("minRadius", d.minRadius);
  properties.read("minRadiusVariance", d.minRadiusVariance);
  properties.read("rotatePerSecond", d.rotatePerSecond);
  properties.read("rotatePerSecondVariance", d.rotatePerSecondVariance);
  if (!properties.problem().empty()) {
    problem = properties.problem();
    return nullptr;
  }
  d.textureFile = properties.text("textureFileName").value_or("");
  if (auto data = properties.text("textureImageData"); data && !data->empty()) {
    std::vector<unsigned char> packed;
    if (!decodeBase64(*data, packed)) {
      problem = "embedded picture is not base64";
      return nullptr;
    }
    // Usually gzip-compressed, though some tools store the PNG as it is.
    switch (inflateBytes(packed, d.embeddedPng)) {
      case Inflated::Done:
        break;
      case Inflated::NotPacked:
        // `packed` is moved from here on. The move also replaces whatever inflateBytes() left in
        // the target.
        d.embeddedPng = std::move(packed);
        break;
      case Inflated::TooLarge:
        problem = "embedded picture inflates past " +
                  std::to_string(kLargestEmbeddedPicture >> 20) + " MiB";
        return nullptr;
    }
  }
  return definition;
}

}  // namespace engine
