/*
 * Shows the torn bag close up and lets the player sew it. Step 1, held in drags_, is the drag of
 * the needle from its tray to the tear; its drop turns the in-hand needle and asks for step 2.
 * From then on a tap on that needle runs stitch(), which plays one row of kStitchMoves and asks
 * for step 2 again. The eighth stitch sends the needle home instead, and endStitching() takes the
 * tray out and moves to sub-scene 3.
 */
#include "levels/school/bag_stitching.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr auto kRow = levels::subSceneRow(view6::kLevel, 1, 0.51, true);

// The needle's tray comes in with the entry sound and leaves at once without
// one; the dragged node's own box is tested.
constexpr levels::Slide kNeedleTrayIn{.distance = 500};
constexpr levels::Slide kNeedleTrayOut{.distance = 500, .sound = false, .outWait = 0};

constexpr engine::Vec2 kZoomPlace{396, 541};
constexpr engine::Vec2 kTear{429, 715};
constexpr std::array<engine::Vec2, 8> kStitchPlaces{{
    {369, 720},
    {381, 726},
    {396, 726},
    {416, 721},
    {435, 717},
    {458, 713},
    {476, 714},
    {489, 711},
}};

// Stitch k's needle moves: to `pierce` in 0.3 s, then to `pull` in 0.2 s;
// the tear takes `tear` when given.
struct StitchMove {
  engine::Vec2 pierce;
  engine::Vec2 pull;
  const char* tear;
};
// A row starts where the one before it left the needle. The drop in step 1 leaves it at (303,
// 822), so the first stitch pierces at (308, 807) and pulls to (314, 829), from where the second
// one sets out.
constexpr std::array<StitchMove, 8> kStitchMoves{{
    {{308, 807}, {314, 829}, nullptr},
    {{322, 811}, {332, 827}, nullptr},
    {{336, 812}, {410, 841}, "KVT_010622_V6ZScreatch2.png"},
    {{409, 823}, {429, 839}, nullptr},
    {{426, 815}, {453, 835}, nullptr},
    {{450, 814}, {469, 836}, "KVT_010622_V6ZScreatch3.png"},
    {{467, 816}, {484, 834}, nullptr},
    // The last one carries the needle back to the tray instead of pulling.
    {{481, 812}, {}, nullptr},
}};

}  // namespace

BagStitching::BagStitching() : View6(kRow) {}

void BagStitching::buildSubScene() {
  addBackground("KVT_010622_V6ZBG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V6ZBag.png", kZoomPlace);
  tear_ = Gen.GetSprite(this, 1, "KVT_010622_V6ZScreatch1.png", kZoomPlace);
  for (size_t i = 0; i < stitches_.size(); ++i) {
    stitches_[i] = Gen.GetSprite(this, 1, "KVT_010622_V6ZStitch.png", kStitchPlaces[i]);
    // The stitches are built in place but fully transparent; stitch() fades them in one by one.
    stitches_[i]->setOpacity(0);
    stitches_[i]->setRotation(i < 3 ? 0 : 30);
  }
  tray_ = Gen.GetSprite(this, 1, "KVT_010622_V6ZTray.png", {1072, 47});
  levels::slideIn(tray_, kNeedleTrayIn);
  auto* trayNeedle = Gen.GetSprite(tray_, 1, "KVT_010622_V6ZTool1.png", {202, 106});
  needle_.rest = trayNeedle;
  needle_.copy = levels::makeInHandCopy(this, "KVT_010622_V6ZUTool1.png");
}

void BagStitching::buildDragSteps() {
  drags_ = {{
      {.step = 1,
       .tool = &needle_,
       .target = targetBox(),
       .at = kTear,
       .dropped =
           [this] {
             needle_.copy->runAction(
                 act::sequence(act::moveTo(0.5, {303, 822}), act::rotateTo(0.3, -90)));
             // The two moves above take 0.5 + 0.3 = 0.8 s, so 0.81 leaves the needle time to
             // settle before step 2.
             nextStep(2, 0.81);
           }},
  }};
}

void BagStitching::AllTouchSet() {
  // The drag table holds step 1 alone. Step 2 is a plain tap, so it is armed by hand below.
  if (levels::armDragStep(*this, drags_, StepNo)) return;
  if (StepNo != 2) return;
  levels::placeTargetBox(targetBox(), kTear);
  // 254 looks the same as full opacity but is the value stepTouchBegan passes to armedAt, so it
  // marks the needle as ready for a tap.
  needle_.copy->setOpacity(254);
  tapHint(needle_.copy->position());
}

void BagStitching::stepTouchBegan(engine::Vec2 point) {
  if (levels::dragStepBegan(*this, drags_, StepNo, point)) return;
  if (!armedAt(needle_.copy, point, 254)) return;
  accept(needle_.copy);
  stitch();
}

void BagStitching::stepTouchMoved(engine::Vec2 point) {
  levels::dragStepMoved(*this, drags_, StepNo, point);
}

void BagStitching::stepTouchEnded(engine::Vec2 /*point*/) { levels::dragStepEnded(*this, drags_); }

void BagStitching::stitch() {
  // Counting up first makes k run from 1 to 8, hence the k - 1 below. The eighth stitch returns
  // before nextStep; a ninth would read past the end of both arrays.
  const int k = ++stitched_;
  const StitchMove& move = kStitchMoves[k - 1];
  levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
  if (move.tear != nullptr) tear_->setTexture(move.tear);
  stitches_[k - 1]->runAction(act::fadeIn(0.3));
  if (k == 8) {
    needle_.copy->runAction(act::sequence(
        act::moveTo(0.3, move.pierce),
        act::spawn(act::rotateTo(0.5, 0), levels::goHome(needle_, [this] { endStitching(); }))));
    return;
  }
  needle_.copy->runAction(
      act::sequence(act::moveTo(0.3, move.pierce),
                    k == 3 ? act::spawn(act::moveTo(0.2, move.pull), act::rotateTo(0.2, -60))
                           : act::moveTo(0.2, move.pull)));
  // A stroke lasts 0.3 + 0.2 = 0.5 s, so 0.51 keeps the next tap from cutting into it.
  nextStep(2, 0.51);
}

void BagStitching::endStitching() {
  Gen.PlayCompPar(this, targetBox()->position(), true);
  // The tray needle is a child of the tray, so it has to show again before the slide to ride out
  // with it.
  needle_.rest->setVisible(true);
  levels::slideOut(tray_, kNeedleTrayOut, [this] { moveToSubScene(3, &View6::createScene, 0.3); });
}
