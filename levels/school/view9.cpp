#include "levels/school/view9.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "levels/school/view9_text.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kLevel9{
    .sceneName = "View9",
    .allCorners = true,
    .hints = false,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 10,
    .nextScene = "LoadingScreen",
    .nextFade = 0.0,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};
// `StepNo` names what `AllTouchSet` arms, the same for the whole set.
constexpr auto kLetters = levels::subSceneRow(kLevel9, 0, 0.5, true);
constexpr auto kSentences = levels::subSceneRow(kLevel9, 1, 0.5, true);
constexpr auto kMatching = levels::subSceneRow(kLevel9, 2, 0.5, true);
// A game or set number out of range builds nothing and arms nothing.
constexpr auto kEmpty = levels::subSceneRow(kLevel9, -1, std::nullopt, true);

constexpr int kLastSet = 3;

bool knownSet(int game, int set) { return game >= 1 && game <= 3 && set >= 1 && set <= kLastSet; }

const levels::LevelVariant& variantFor(int game, int set) {
  if (!knownSet(game, set)) return kEmpty;
  switch (game) {
    case 1:
      return kLetters;
    case 2:
      return kSentences;
    default:
      return kMatching;
  }
}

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

engine::Scene* View9::createScene() { return makeScene<View9>(kLevel9.sceneName); }

View9* View9::create() { return makeLayer<View9>(); }

View9::View9() : LevelScene(variantFor(RSCENE_NO, MiniL_NO)), game_(RSCENE_NO), set_(MiniL_NO) {}

void View9::buildContent() {
  if (knownSet(game_, set_)) {
    switch (game_) {
      case 1:
      case 2:
        buildGaps();
        break;
      default:
        buildMatching();
        break;
    }
  }
  probe_ = levels::makeFingerProbe(this);
}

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
  const Skeleton& skeleton = kSkeletons[game_ - 1];
  Gen.GetSprite(this, 1, skeleton.board, skeleton.boardAt);
  view9::addText(this, skeleton.title, skeleton.titleAt, view9::kTitleStyle);
}

void View9::AllTouchSet() {
  switch (StepNo) {
    case 0:
    case 1:
      for (auto* button : buttons_) {
        if (button != nullptr) button->setOpacity(254);
      }
      break;
    case 2:
      for (auto* picture : pictures_) picture->setOpacity(254);
      break;
    default:
      break;
  }
}

void View9::stepTouchBegan(engine::Vec2 point) {
  switch (StepNo) {
    case 0:
    case 1:
      pickAnswer(point);
      break;
    case 2:
      pickPicture(point);
      break;
    default:
      break;
  }
}

void View9::stepTouchMoved(engine::Vec2 point) {
  switch (StepNo) {
    case 0:
    case 1:
      dragAnswer(point);
      break;
    case 2:
      drawLine(point);
      break;
    default:
      break;
  }
}

void View9::stepTouchEnded(engine::Vec2 point) {
  (void)point;
  switch (StepNo) {
    case 0:
    case 1:
      dropAnswer();
      break;
    case 2:
      dropLine();
      break;
    default:
      break;
  }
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
                                          MiniL_NO = set_ + 1;
                                          moveToSubScene<View9>(game_);
                                        })));
}

void View9::goNext() {
  if (game_ == 3) {
    LevelScene::goNext();
    return;
  }
  MiniL_NO = 1;
  moveToSubScene<View9>(game_ + 1, 0);
}
