// The game's state between scenes: process-wide variables that scenes hand to
// each other by name. All are touched on the main thread only, except the two
// the advertising service's reward callbacks reach from its own thread.
#pragma once

#include <atomic>

#include "engine/geometry.h"

class VessoraRewardListener;

extern int LEVEL_NO;
extern int RSCENE_NO;
extern int MiniL_NO;
extern int SurgeryNO;
extern int CHARACTER_NO;
extern int TSHIRTNO;
extern int PANTNO;
extern int SHOESNO;
extern int MUSIC;
extern int soundID;
extern int MuteSnd2;
extern bool ISMOREGAMES;
extern bool iPhone5;
extern int BtnPosI5;
extern int ToolPosI5;
extern engine::Size WinSize;
extern engine::Size ResolutionSize;
extern float Device_Resosultion_Height;
inline constexpr int kLevelValueCount = 20;
extern int LevelValue[kLevelValueCount];
extern bool RateUsManage;
// Written by the reward-loaded callback, which may run on the service's thread.
extern std::atomic<bool> LockManage;
// Read once per reward callback, which may run on the service's thread.
extern std::atomic<VessoraRewardListener*> vessoraRewardListener;

namespace shell {

// Every variable back to its value at process start, for a new run in the
// same process.
void resetGameState();
// Puts every variable into the runner's table by its name.
void registerGlobals();

}  // namespace shell
