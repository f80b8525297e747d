// Level 11's repair of a thing held shut by screws, in its own close-up: it
// opens from the room, the screwdriver is fitted and turns each screw out,
// new screws are dragged from the tray into the empty holes, the tightener is
// fitted and turns each one tight, and the close-up closes. The wall clock and
// the night lamp are two such panels; what lies between the mechanics (the
// dust, the hand, the glass, the socket) stays with the level.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "engine/geometry.h"
#include "levels/level_tools.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace view12 {

// The clock's tray and the lamp's, and the swaps that leave without the
// 0.2 s pause.
inline constexpr levels::Slide kTraySlide{.distance = 800};
inline constexpr levels::Slide kTrayOutNow{.distance = 800, .outWait = 0};

// The steps the panel's mechanics arm, each once its mechanic is done.
struct PanelSteps {
  // After the opening tap.
  int opened = 0;
  // Each screw but the last turned out, then the last.
  int unscrew = 0;
  int unscrewed = 0;
  // Each new screw but the last in its hole, then the last.
  int placeScrew = 0;
  int placed = 0;
  // Each screw but the last tightened, then the last.
  int tighten = 0;
  int tightened = 0;
};

// The numbers of one panel.
struct PanelNumbers {
  PanelSteps steps;
  // Where the screwdriver copy stands, turned by -30 degrees, on each screw;
  // as many as the panel has screws.
  std::span<const engine::Vec2> driverPoints;
  // The clock's screws vanish once the turn is done, its reward with the last
  // one; the lamp's spin out while the driver turns, and its reward comes
  // when the driver is home.
  bool screwsVanishAfterTurn = false;
  // The clock's hint starts at the first tray screw still in the tray; the
  // lamp's at the tray screw numbered like the first empty hole.
  bool hintFromScrewOfHole = false;
};

// One screw panel: its numbers and nodes, filled in where the level makes
// its nodes, and its mechanics.
class ScrewPanel {
 public:
  PanelNumbers numbers;

  // --- Its nodes. ---
  levels::LevelScene* scene = nullptr;
  levels::CloseUp closeUp;
  // The clock or the lamp in the room, where the closing reward shows.
  engine::Node* roomPiece = nullptr;
  // The big clock or lamp in the close-up, where the screws' rewards show.
  engine::Node* piece = nullptr;
  engine::Node* tray = nullptr;
  // The screwdriver's in-hand copy, turned by taps once it is fitted.
  engine::Sprite* driver = nullptr;
  std::vector<engine::Sprite*> screws;
  // The hidden boxes a new screw drops into, one per screw.
  std::vector<engine::Sprite*> holes;
  // The new screws in the tray, one in hand at a time, all through one copy.
  std::vector<levels::DragTool> trayScrews;
  engine::Node* probe = nullptr;
  // The tray's tools: the screwdriver, the tool that follows it, the
  // tightener, and the one after that (none for the lamp).
  levels::DragTool* unscrewer = nullptr;
  levels::DragTool* afterUnscrewing = nullptr;
  levels::DragTool* tightener = nullptr;
  levels::DragTool* afterTightening = nullptr;

  // --- Its mechanics. ---
  // The tap that opens the close-up, with the tray coming in.
  void open(engine::Node* tapped);
  // The screwdriver or the tightener dropped: onto the first screw, then
  // `next` is armed.
  void fitDriver(int next);
  // A tap on the fitted screwdriver.
  void unscrew();
  void tighten();
  // The screw step's arming: every screw spot, and the hint to an empty hole.
  void armScrews();
  // The pick-up, the moves and the missed drop of a new screw. True when they
  // acted.
  bool pickScrew(engine::Vec2 point);
  bool moveScrew(engine::Vec2 point);
  bool missScrew();
  // The close-up closes, the room piece's reward shows, then `next`.
  void close(int next, double delay);
  // The tray out as `out` says, `middle`, 0.2 s, the tray in, then `step`
  // armed after `rearm` s.
  void swapTray(const levels::Slide& out, std::function<void()> middle, int step,
                double rearm = 0.1);

 private:
  // A tap on the fitted screwdriver, out or tight, on the next screw.
  void turn(bool tightening);
  // The driver home after the last screw: the tray goes out with the next
  // tool, and comes back with it when there is one after the tightener.
  void driverHome(bool tightening);
  void placeScrew(size_t hole);
  // The new screw in its hole, once the copy is there.
  void screwIn(size_t hole);
  void reward(const engine::Node* at);
  [[nodiscard]] bool last() const { return turns_ == static_cast<int>(screws.size()); }

  int turns_ = 0;
  int driverSound_ = 0;
};

}  // namespace view12
