#include "shell/globals.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runner.h"

int LEVEL_NO = 0;
int RSCENE_NO = 1;
int MiniL_NO = 1;
int SurgeryNO = 1;
int CHARACTER_NO = 1;
int TSHIRTNO = 1;
int PANTNO = 1;
int SHOESNO = 1;
int MUSIC = 1;
int soundID = 0;
int MuteSnd2 = 0;
bool ISMOREGAMES = true;
bool iPhone5 = false;
int BtnPosI5 = 0;
int ToolPosI5 = 0;
engine::Size WinSize;
engine::Size ResolutionSize;
float Device_Resosultion_Height = 0;
int LevelValue[kLevelValueCount] = {};
bool RateUsManage = false;
std::atomic<bool> LockManage{false};
std::atomic<VessoraRewardListener*> vessoraRewardListener{nullptr};

namespace shell {

void resetGameState() {
  LEVEL_NO = 0;
  RSCENE_NO = 1;
  MiniL_NO = 1;
  SurgeryNO = 1;
  CHARACTER_NO = 1;
  TSHIRTNO = 1;
  PANTNO = 1;
  SHOESNO = 1;
  MUSIC = 1;
  soundID = 0;
  MuteSnd2 = 0;
  ISMOREGAMES = true;
  iPhone5 = false;
  BtnPosI5 = 0;
  ToolPosI5 = 0;
  WinSize = {};
  ResolutionSize = {};
  Device_Resosultion_Height = 0;
  std::fill(std::begin(LevelValue), std::end(LevelValue), 0);
  RateUsManage = false;
  LockManage = false;
  vessoraRewardListener = nullptr;
}

namespace {

// Leaves `out` as it was unless the whole text is a number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

void addInt(const char* name, int& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable); },
      [&variable](const std::string& text) { return parseNumber(text, variable); });
}

bool parseFlag(const std::string& text, bool& out) {
  if (text == "1" || text == "true") {
    out = true;
  } else if (text == "0" || text == "false") {
    out = false;
  } else {
    return false;
  }
  return true;
}

void addFlag(const char* name, bool& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable ? 1 : 0); },
      [&variable](const std::string& text) { return parseFlag(text, variable); });
}

// Sizes are written "WxH", as the runner's frame option is.
void addSize(const char* name, engine::Size& variable) {
  engine::Registry::instance().addGlobal(
      name,
      [&variable] {
        return nlohmann::json{variable.width, variable.height};
      },
      [&variable](const std::string& text) {
        auto cross = text.find('x');
        engine::Size size;
        if (cross == std::string::npos || !parseNumber(text.substr(0, cross), size.width) ||
            !parseNumber(text.substr(cross + 1), size.height)) {
          return false;
        }
        variable = size;
        return true;
      });
}

}  // namespace

void registerGlobals() {
  auto& registry = engine::Registry::instance();
  addInt("LEVEL_NO", LEVEL_NO);
  addInt("RSCENE_NO", RSCENE_NO);
  addInt("MiniL_NO", MiniL_NO);
  addInt("SurgeryNO", SurgeryNO);
  addInt("CHARACTER_NO", CHARACTER_NO);
  addInt("TSHIRTNO", TSHIRTNO);
  addInt("PANTNO", PANTNO);
  addInt("SHOESNO", SHOESNO);
  addInt("MUSIC", MUSIC);
  addInt("soundID", soundID);
  addInt("MuteSnd2", MuteSnd2);
  addFlag("ISMOREGAMES", ISMOREGAMES);
  addFlag("iPhone5", iPhone5);
  addInt("BtnPosI5", BtnPosI5);
  addInt("ToolPosI5", ToolPosI5);
  addSize("WinSize", WinSize);
  addSize("ResolutionSize", ResolutionSize);
  registry.addGlobal(
      "Device_Resosultion_Height", [] { return nlohmann::json(Device_Resosultion_Height); },
      [](const std::string& text) { return parseNumber(text, Device_Resosultion_Height); });
  // A JSON array of up to 20 counts, from index 0.
  registry.addGlobal(
      "LevelValue", [] { return nlohmann::json(LevelValue); },
      [](const std::string& text) {
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (!value.is_array() || value.size() > kLevelValueCount) return false;
        for (const auto& count : value) {
          if (!count.is_number_integer()) return false;
        }
        for (size_t i = 0; i < value.size(); ++i) LevelValue[i] = value[i].get<int>();
        return true;
      });
  addFlag("RateUsManage", RateUsManage);
  registry.addGlobal(
      "LockManage", [] { return nlohmann::json(LockManage.load() ? 1 : 0); },
      [](const std::string& text) {
        bool flag = false;
        if (!parseFlag(text, flag)) return false;
        LockManage = flag;
        return true;
      });
  registry.addGlobal(
      "vessoraRewardListener",
      [] { return nlohmann::json(vessoraRewardListener.load() != nullptr); },
      [](const std::string&) { return false; });
  // The toolkit object: there for the dump, nothing to set.
  registry.addGlobal(
      "Gen", [] { return nlohmann::json("GeneratorClass2"); },
      [](const std::string&) { return false; });
}

}  // namespace shell
