// The game's state between scenes: process-wide variables that scenes hand to
// each other by name. All are touched on the main thread only, except the two
// the advertising service's reward callbacks reach from its own thread.
#pragma once

#include <array>
#include <atomic>

#include "engine/geometry.h"

class VessoraRewardListener;

inline constexpr int kLevelValueCount = 20;
using LevelCounts = std::array<int, kLevelValueCount>;

// Every global as type, name and value at process start: the one list that
// declares, defines, resets and registers them, so no start value can be
// missed by the reset. `LockManage` is written by the reward-loaded callback
// and `vessoraRewardListener` read by every reward callback, either of which
// may run on the service's thread.
#define BRINLOFT_GLOBALS(X)               \
  X(int, LEVEL_NO, 0)                     \
  X(int, RSCENE_NO, 1)                    \
  X(int, MiniL_NO, 1)                     \
  X(int, SurgeryNO, 1)                    \
  X(int, CHARACTER_NO, 1)                 \
  X(int, TSHIRTNO, 1)                     \
  X(int, PANTNO, 1)                       \
  X(int, SHOESNO, 1)                      \
  X(int, MUSIC, 1)                        \
  X(int, soundID, 0)                      \
  X(int, MuteSnd2, 0)                     \
  X(bool, ISMOREGAMES, true)              \
  X(bool, iPhone5, false)                 \
  X(int, BtnPosI5, 0)                     \
  X(int, ToolPosI5, 0)                    \
  X(engine::Size, WinSize, {})            \
  X(engine::Size, ResolutionSize, {})     \
  X(float, Device_Resosultion_Height, 0)  \
  X(LevelCounts, LevelValue, {})          \
  X(bool, RateUsManage, false)            \
  X(std::atomic<bool>, LockManage, false) \
  X(std::atomic<VessoraRewardListener*>, vessoraRewardListener, nullptr)

#define BRINLOFT_DECLARE_GLOBAL(type, name, start) extern type name;
BRINLOFT_GLOBALS(BRINLOFT_DECLARE_GLOBAL)
#undef BRINLOFT_DECLARE_GLOBAL

namespace shell {

// Every variable back to its value at process start, for a new run in the
// same process.
void resetGameState();
// Puts every variable into the runner's table by its name.
void registerGlobals();

}  // namespace shell
