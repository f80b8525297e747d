#include "shell/launcher.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/director.h"
#include "engine/registry.h"
#include "engine/store.h"
#include "shell/globals.h"

namespace shell {

namespace {

std::string playCountKey(int level) { return "LevelPlay" + std::to_string(level); }

}  // namespace

std::string levelSceneName(int level) {
  if (level >= 1 && level <= 10) return "View" + std::to_string(level);
  if (level == kLevelCount) return "View12";
  return {};
}

bool launchLevel() {
  const std::string name = levelSceneName(LEVEL_NO);
  if (name.empty()) return false;
  engine::Scene* scene = engine::Registry::instance().makeScene(name);
  if (scene == nullptr) return false;
  replaceWholeStack(scene, 0);
  return true;
}

void replaceWholeStack(engine::Scene* scene, double fadeSeconds) {
  engine::Director::instance().replaceAllScenes(scene, fadeSeconds);
}

int readPlayCount(int level) {
  const int count = std::max(0, engine::Store::instance().getInteger(playCountKey(level)));
  // Indexed by the level itself, so levels 0 to 19 are cached; any other level is still read and
  // returned.
  if (level >= 0 && level < kLevelValueCount) LevelValue[level] = count;
  return count;
}

void countPlay(int level) {
  if (level < 1 || level > kLevelCount) return;
  // Counted from the file's own count, so no play that another game on the
  // same data folder counts meanwhile is lost. A count that has reached the
  // top stays there rather than wrapping round.
  engine::Store::instance().changeInteger(playCountKey(level), [](int stored) {
    const int count = std::max(0, stored);
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
  });
  readPlayCount(level);
}

std::vector<int> leastPlayedOrder(const std::vector<int>& counts) {
  std::vector<int> sorted = counts;
  std::sort(sorted.begin(), sorted.end());
  // Placed levels are marked apart from the counts, so no count value can pass
  // for a placed level.
  std::vector<bool> placed(counts.size(), false);
  std::vector<int> order;
  order.reserve(counts.size());
  for (const int count : sorted) {
    // The scan starts at the lowest index, which settles ties: counts 2, 0, 2 sort to 0, 2, 2 and
    // give levels 2, 1, 3.
    for (size_t i = 0; i < counts.size(); ++i) {
      if (!placed[i] && counts[i] == count) {
        placed[i] = true;
        order.push_back(static_cast<int>(i) + 1);
        break;
      }
    }
  }
  return order;
}

}  // namespace shell
