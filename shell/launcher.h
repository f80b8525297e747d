// Starting a level by its number, and the play counts the level strips order by.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace shell {

inline constexpr int kLevelCount = 11;

// The scene class a level number opens ("View1" to "View10", "View12" for 11);
// empty for any other number.
[[nodiscard]] std::string levelSceneName(int level);

// The launch switch: opens the level in LEVEL_NO through a fade of 0 s in place
// of every scene on the stack, so nothing left beneath (a paused level under a
// pop-up) outlives the launch. False when the number opens nothing, or its scene
// is not in the table.
bool launchLevel();

// Replaces every scene on the stack with `scene` through a fade.
void replaceWholeStack(engine::Scene* scene, double fadeSeconds);

// The stored count of a level ("LevelPlay%d"), a negative value read as 0; it
// is also cached in LevelValue.
int readPlayCount(int level);
// Counts one more play of a level 1 to 11 and caches the new count; other
// numbers count nothing.
void countPlay(int level);

// Levels (from 1) in the order of `counts` (counts[i] is level i + 1's),
// least counted first; equal counts keep level order.
[[nodiscard]] std::vector<int> leastPlayedOrder(const std::vector<int>& counts);

}  // namespace shell
