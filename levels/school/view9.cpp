/*
 * Frames the quiz games and chains their sets. The constructor copies the game and set numbers
 * from the globals, and later code reads the copies, so the globals can be rewritten for the next
 * scene. Each right answer raises a counter, which either schedules the next arming or closes the
 * set. After sets 1 and 2 the following set starts by itself; after set 3 the Next button decides
 * where to go.
 */
#include "levels/school/view9.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "levels/school/letter_game.h"
#include "levels/school/matching_game.h"
#include "levels/school/sentence_game.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

constexpr int kLastSet = 3;

struct Skeleton {
  const char* board;
  engine::Vec2 boardAt;
  const char* title;
  engine::Vec2 titleAt;
};
constexpr std::array<Skeleton, 3> kSkeletons{{
    {"KVT_010622_V9M1Pop.png", {384, 682}, "Which Letter Missing?", {390, 887}},
    {"KVT_010622_V9M2Pop.png", {384, 712}, "Complete the Sentence", {387, 998}},
    {"KVT_010622_V9M3Pop.png", {384, 512}, "Joint", {373, 881}},
}};

// What a game or set number out of range builds: the finger probe and the
// corner buttons.
class NoSet final : public View9 {
 public:
  NoSet() : View9(levels::subSceneRow(view9::kLevel, -1, std::nullopt, true)) {}

 private:
  void buildSet() override {}
  void AllTouchSet() override {}
};

}  // namespace

engine::Label* view9::addText(engine::Node* parent, const std::string& text, engine::Vec2 at,
                              const TextStyle& style) {
  auto* label =
      Gen.createLabelSystem(parent, text, "BalooBhai-Regular.ttf", at, style.size, style.colour, 1);
  if (style.outline) {
    label->enableBold();
    label->enableOutline(*style.outline, 1);
  }
  return label;
}

engine::Scene* View9::createScene() {
  const char* name = view9::kLevel.sceneName;
  if (MiniL_NO < 1 || MiniL_NO > kLastSet) return makeScene<NoSet>(name);
  return makeSubScene<NoSet, LetterGame, SentenceGame, MatchingGame>(RSCENE_NO, name);
}

View9::View9(const levels::LevelVariant& variant)
    : LevelScene(variant), game_(RSCENE_NO), set_(MiniL_NO) {}

void View9::buildContent() {
  buildSet();
  probe_ = levels::makeFingerProbe(this);
}

// Draws the slots one by one and redraws a value that already stands in front: after a 3, another
// 3 is thrown away until, say, a 1 comes. Each slot from 1 to n is thus used once. n must not
// exceed kMaxPieces, the length of slotOrder_.
void View9::drawSlotOrder(int n) {
  auto& random = engine::Random::instance();
  for (int k = 0; k < n; ++k) {
    const auto drawn = slotOrder_.begin() + k;
    do {
      *drawn = random.uniformInt(1, n);
    } while (std::find(slotOrder_.begin(), drawn, *drawn) != drawn);
  }
}

void View9::buildSkeleton() {
  addBackground("KVT_010622_V9M1BG.png");
  // Needs a game number from 1 to 3; NoSet doesn't get here, as its buildSet is empty.
  const Skeleton& skeleton = kSkeletons[game_ - 1];
  Gen.GetSprite(this, 1, skeleton.board, skeleton.boardAt);
  view9::addText(this, skeleton.title, skeleton.titleAt, view9::kTitleStyle);
}

void View9::answered(int setSize) {
  ++answers_;
  if (answers_ == setSize) {
    endOfSet();
  } else {
    scheduleAllTouchSet(0.5);
  }
}

void View9::endOfSet() {
  if (set_ == kLastSet) {
    levelEnd(background(), nextButton());
    return;
  }
  levelCheer(background());
  background()->runAction(act::sequence(act::delay(2), act::callFunc([this] {
                                          // Must be written before the move, since the next View9
                                          // reads it in its constructor; set 1 writes 2 here.
                                          MiniL_NO = set_ + 1;
                                          moveToSubScene(game_, &View9::createScene);
                                        })));
}

void View9::goNext() {
  if (game_ == 3) {
    LevelScene::goNext();
    return;
  }
  // The third set leaves MiniL_NO at 3, so without this reset the next game would open on its last
  // set.
  MiniL_NO = 1;
  moveToSubScene(game_ + 1, &View9::createScene, 0);
}
