/*
 * Builds the nodes that scenes are made of: sprites, labels, progress bars, skeletons, particle
 * bursts and hints. It also plays the rewards and entry effects on them and keeps counters in the
 * store. Most builders chain three steps, create, attach and place, and each step hands a null on,
 * so a failed creation reaches the caller as null instead of crashing. Hints and free bursts are
 * not remembered here but found again through their tag on the parent. The object itself holds
 * little state, so scenes can share it; what lasts lives in the node tree or in the store.
 */
#include "shell/gen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "shell/feedback.h"
#include "shell/globals.h"

// The one shared instance through which scenes call these builders.
GeneratorClass2 Gen;

namespace {

namespace act = engine::act;

// Practically for ever, as the hints repeat.
constexpr uint32_t kRepeat = std::numeric_limits<uint32_t>::max();
// Hints that travel do so at this many points a second.
constexpr float kHintSpeed = 600;

// The pattern must hold exactly one int conversion: "EventParticle%d.plist" with 2 gives
// "EventParticle2.plist". The result is cut at 127 characters, which the short file names and
// store keys used here stay well below.
std::string format(const char* pattern, int n) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

int randomIn(int low, int high) { return engine::Random::instance().uniformInt(low, high); }

// Goes straight to the audio engine at full volume, without the look at `MUSIC` that
// `shell::playFeedback` takes first.
int playOnce(const std::string& file) { return engine::Audio::instance().play(file, false, 1.0F); }

template <class T>
T* attach(engine::Node* parent, T* node) {
  // With no parent the node is still returned, but nothing holds it in a scene.
  if (node && parent) parent->addChild(node);
  return node;
}

template <class T>
T* attach(engine::Node* parent, T* node, int z) {
  if (node && parent) parent->addChild(node, z);
  return node;
}

template <class T>
T* place(T* node, float scale, engine::Vec2 pos) {
  // Null passes through untouched, which lets the builders nest their calls without a check
  // between them.
  if (node) {
    node->setScale(scale);
    node->setPosition(pos);
  }
  return node;
}

// An empty bar. The midpoint is the edge the fill grows from and the change rate is the axis it
// grows along, so (0, 0.5) with (1, 0) fills from left to right at full height.
engine::ProgressTimer* makeBar(const std::string& file, engine::Vec2 midpoint,
                               engine::Vec2 changeRate) {
  auto* timer = engine::ProgressTimer::create(engine::Sprite::create(file));
  if (!timer) return nullptr;
  timer->setType(engine::ProgressTimer::Type::Bar);
  timer->setMidpoint(midpoint);
  timer->setBarChangeRate(changeRate);
  timer->setPercentage(0);
  return timer;
}

engine::ProgressTimer* withBack(engine::ProgressTimer* timer, const std::string& back) {
  if (!timer) return nullptr;
  auto* sprite = engine::Sprite::create(back);
  if (sprite) {
    // The back is a child of the bar, so its centre is given in the bar's own space: for a bar of
    // 200 by 40 it sits at (100, 20). Order -1 draws it behind the fill, and it follows the bar's
    // position and scale.
    auto size = timer->contentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    timer->addChild(sprite, -1);
  }
  return timer;
}

engine::Label* placeLabel(engine::Node* parent, engine::Label* label, engine::Vec2 pos,
                          engine::Color3 color, int z) {
  if (!label) return nullptr;
  label->setPosition(pos);
  // The colour comes without an alpha, so the text is made fully opaque here.
  label->setTextColor({color.r, color.g, color.b, 255});
  return attach(parent, label, z);
}

// One pulse of the scale hints: placed, grown, shrunk back.
engine::FiniteAction* pulse(engine::Vec2 pos, float peak) {
  // Takes 0.6 s. It ends at scale 1, the scale `makeHint` sets, so repeated pulses join without a
  // jump. The placing opens each pulse because the hint waits at `kParked` until its first one.
  return act::sequence(act::place(pos), act::scaleTo(0.3, peak), act::scaleTo(0.3, 1));
}

// The point off-screen on the side `dir` names (1 left, 2 right, 3 above,
// 4 below), keeping the other coordinate of `keep`; none for another `dir`.
std::optional<engine::Vec2> offScreen(int dir, engine::Vec2 keep) {
  // `ToolPosI5` widens the margin on all four sides alike. With it at 0, `dir` 1 and `keep` (300,
  // 400) give (-1000, 400), and `dir` 3 gives (300, 2000).
  const auto off = static_cast<float>(ToolPosI5);
  switch (dir) {
    case 1:
      return engine::Vec2(-1000 - off, keep.y);
    case 2:
      return engine::Vec2(2000 + off, keep.y);
    case 3:
      return engine::Vec2(keep.x, 2000 + off);
    case 4:
      return engine::Vec2(keep.x, -1000 - off);
    default:
      return std::nullopt;
  }
}

// After `delay`, the slide and its gated sound start together.
void slide(engine::Node* node, engine::Vec2 target, float duration, float delay,
           const char* sound) {
  // The sound is captured as a bare pointer and read only after the delay, so it must outlive the
  // call; the callers here pass string literals. The back easing makes the node draw back a little
  // before it leaves and overshoot before it settles.
  node->runAction(act::sequence(act::delay(delay),
                                act::spawn(act::callFunc([sound] { shell::playFeedback(sound); }),
                                           act::easeBackInOut(act::moveTo(duration, target)))));
}

// Each midpoint goes with one axis: the left edge with the horizontal, the bottom edge with the
// vertical.
constexpr engine::Vec2 kFromLeft{0, 0.5F};
constexpr engine::Vec2 kHorizontal{1, 0};
constexpr engine::Vec2 kFromBottom{0.5F, 0};
constexpr engine::Vec2 kVertical{0, 1};

}  // namespace

// --- Sprites. ---

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale,
                                           const std::string& file, engine::Vec2 pos) {
  // Without an order argument the sprite is added with the parent's default ordering; the
  // overloads with `z` set it explicitly.
  return place(attach(parent, engine::Sprite::create(file)), scale, pos);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale,
                                           const std::string& file, engine::Vec2 pos, int z) {
  return place(attach(parent, engine::Sprite::create(file), z), scale, pos);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent) {
  return place(attach(parent, engine::Sprite::create()), 1, {});
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale,
                                           const std::string& file) {
  // No position was given, so the sprite waits at `kParked` until the caller moves it. The
  // overloads without a file start at (0, 0) instead.
  return place(attach(parent, engine::Sprite::create(file)), scale, kParked);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, const std::string& file) {
  return place(attach(parent, engine::Sprite::create(file)), 1, kParked);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale) {
  return place(attach(parent, engine::Sprite::create()), scale, {});
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, engine::Vec2 pos) {
  return place(attach(parent, engine::Sprite::create()), scale, pos);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, engine::Vec2 pos,
                                           int z) {
  return place(attach(parent, engine::Sprite::create(), z), scale, pos);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale,
                                           const std::string& file, engine::Vec2 pos, int z,
                                           uint8_t opacity) {
  // The opacity runs from 0 to 255 and is applied last, on the sprite the plain overload has
  // built.
  auto* sprite = GetSprite(parent, scale, file, pos, z);
  if (sprite) sprite->setOpacity(opacity);
  return sprite;
}

engine::Vec2 GeneratorClass2::GetCenter(const engine::Node* node) const {
  if (!node) return {};
  // The centre is in the node's own space, where its children are placed, and takes no account of
  // its scale: a content size of 200 by 100 gives (100, 50) at any scale. A null node gives (0,
  // 0).
  auto size = node->contentSize();
  return {size.width / 2, size.height / 2};
}

// --- Labels. ---

engine::Label* GeneratorClass2::createLabelSystem(engine::Node* parent, const std::string& text,
                                                  const std::string& font, engine::Vec2 pos,
                                                  float size, engine::Color3 color, int z) {
  return placeLabel(parent,
                    engine::Label::createWithSystemFont(text, font, size, {}, engine::HAlign::Left,
                                                        engine::VAlign::Top),
                    pos, color, z);
}

engine::Label* GeneratorClass2::createLabel(engine::Node* parent, const std::string& text,
                                            const std::string& fontFile, engine::Vec2 pos,
                                            float size, engine::Color3 color, int z) {
  return placeLabel(parent,
                    engine::Label::createWithTTF(text, fontFile, size, {}, engine::HAlign::Left,
                                                 engine::VAlign::Top),
                    pos, color, z);
}

// --- Progress bars. ---

engine::ProgressTimer* GeneratorClass2::GetHorizontalProgress(engine::Node* parent, float scale,
                                                              const std::string& file,
                                                              engine::Vec2 pos) {
  return attach(parent, place(makeBar(file, kFromLeft, kHorizontal), scale, pos));
}

engine::ProgressTimer* GeneratorClass2::GetVerticalProgress(engine::Node* parent, float scale,
                                                            const std::string& file,
                                                            engine::Vec2 pos) {
  return attach(parent, place(makeBar(file, kFromBottom, kVertical), scale, pos));
}

engine::ProgressTimer* GeneratorClass2::GetHorizontalProgress(engine::Node* parent, float scale,
                                                              const std::string& back,
                                                              const std::string& fill,
                                                              engine::Vec2 pos) {
  // The files come in the order back, fill, but the node returned is the fill, so the caller sets
  // the percentage on it directly.
  return withBack(GetHorizontalProgress(parent, scale, fill, pos), back);
}

engine::ProgressTimer* GeneratorClass2::GetVerticalProgress(engine::Node* parent, float scale,
                                                            const std::string& back,
                                                            const std::string& fill,
                                                            engine::Vec2 pos) {
  return withBack(GetVerticalProgress(parent, scale, fill, pos), back);
}

// --- Skeletons and particles. ---

engine::SkeletonNode* GeneratorClass2::GetSpineAnimation(engine::Node* parent, float scale,
                                                         const std::string& name, engine::Vec2 pos,
                                                         const std::string& animation) {
  // `name` has no extension, as the skeleton and its atlas must share one base name. The skeleton
  // is loaded at scale 1 and sized by the node's scale below.
  auto* skeleton = engine::SkeletonNode::create(name + ".json", name + ".atlas", 1);
  if (!skeleton) return nullptr;
  // The animation loops on track 1. A later one must be set on track 1 too if it is to replace
  // this one; on another track both would play together.
  skeleton->setAnimation(1, animation, true);
  return attach(parent, place(skeleton, scale, pos));
}

void GeneratorClass2::PlayParAny(engine::Node* parent, const std::string& plist, engine::Vec2 pos,
                                 bool relative, int z, float duration, int rotation) {
  auto* particles = engine::ParticleSystem::create(plist);
  if (!particles || !parent) return;
  particles->setPosition(pos);
  particles->setDuration(duration);
  particles->setRotation(static_cast<float>(rotation));
  // With Free, particles already in the air stay where they are when the emitter moves.
  particles->setPositionType(relative ? engine::ParticleSystem::PositionType::Relative
                                      : engine::ParticleSystem::PositionType::Free);
  // A burst nobody restarts; left behind it would pile up in a long scene.
  particles->setAutoRemoveOnFinish(true);
  // Every burst gets the same tag and a new one does not replace the last, so several may be found
  // under `kParAnyTag` at once.
  parent->addChild(particles, z, kParAnyTag);
}

void GeneratorClass2::HideSlot(engine::SkeletonNode* skeleton, const std::string& slot) {
  // Only the alpha changes and the slot keeps its attachment, so `ShowSlot` can bring it back as
  // it was. An unknown slot or a null skeleton is passed over.
  if (auto* found = skeleton ? skeleton->findSlot(slot) : nullptr) found->color.a = 0;
}

void GeneratorClass2::ShowSlot(engine::SkeletonNode* skeleton, const std::string& slot) {
  if (auto* found = skeleton ? skeleton->findSlot(slot) : nullptr) found->color.a = 1;
}

// --- Hints. ---

engine::Sprite* GeneratorClass2::makeHint(engine::Node* parent, const std::string& file, int tag,
                                          engine::Vec2 anchor) {
  // Order 100 keeps the hint above the scene's lower-ordered nodes, including the reward particles
  // at 50.
  auto* hint = attach(parent, engine::Sprite::create(file), 100);
  if (!hint || !parent) return nullptr;
  hint->setScale(1);
  hint->setPosition(kParked);
  // The anchor is the point of the picture that lands on the target: (0.1, 0.9) is near its top
  // left corner, (0.5, 0.5) its middle.
  hint->setAnchorPoint(anchor);
  // The tag is the only way back to the hint. An earlier hint with the same tag is not removed
  // here, so clear it before setting the next.
  hint->setTag(tag);
  hint->stopAllActions();
  return hint;
}

void GeneratorClass2::SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, float delay) {
  if (auto* hint = makeHint(parent, "Indication.png", kHintTag, {0.1F, 0.9F})) {
    // A sequence takes only finite actions, so the loop after the delay is a counted repeat and
    // not `repeatForever`. At 0.8 s a round, `kRepeat` rounds last more than a century.
    hint->runAction(act::sequence(
        act::delay(delay), act::repeat(act::sequence(pulse(pos, 1.1F), act::delay(0.2)), kRepeat)));
  }
}

void GeneratorClass2::SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                                         float delay) {
  if (auto* hint = makeHint(parent, "Indication.png", kHintTag, {0.2F, 0.9F})) {
    // The move takes 0.8 s whatever the distance, so a longer way looks faster; the tagged
    // overload keeps a steady speed instead.
    hint->runAction(act::sequence(
        act::delay(delay),
        act::repeat(act::sequence(act::place(from), act::moveTo(0.8, to), act::delay(0.3)),
                    kRepeat)));
  }
}

void GeneratorClass2::SetDoubleMoveInstruction(engine::Node* parent, engine::Vec2 a, engine::Vec2 b,
                                               engine::Vec2 c, float delay) {
  if (auto* hint = makeHint(parent, "Indication.png", kHintTag, {0.2F, 0.9F})) {
    // Each leg's time follows from its length: from (0, 0) to (300, 0) takes 0.5 s and on to (300,
    // 600) takes 1 s, so with both rests a round lasts 1.8 s.
    hint->runAction(act::sequence(
        act::delay(delay),
        act::repeat(act::sequence(act::place(a), act::delay(0.1),
                                  act::moveTo(a.distance(b) / kHintSpeed, b),
                                  act::moveTo(b.distance(c) / kHintSpeed, c), act::delay(0.2)),
                    kRepeat)));
  }
}

void GeneratorClass2::SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                                         int tag, int /*ignored*/) {
  // Starts at once, and the last argument has no effect. A tag other than `kHintTag` lets this
  // hint stand beside the default one, but then `hide_indication` and `show_indication` do not
  // reach it and it must be cleared by its own tag.
  if (auto* hint = makeHint(parent, "Indication.png", tag, {0.1F, 0.9F})) {
    hint->runAction(act::repeatForever(act::sequence(
        act::place(from), act::moveTo(from.distance(to) / kHintSpeed, to), act::delay(0.3))));
  }
}

void GeneratorClass2::SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, int tag,
                                          int /*ignored*/) {
  if (auto* hint = makeHint(parent, "Indication.png", tag, {0.1F, 0.9F})) {
    hint->runAction(act::repeatForever(act::sequence(pulse(pos, 1.1F), act::delay(0.2))));
  }
}

void GeneratorClass2::SetArrowInstruction(engine::Node* parent, engine::Vec2 pos, int tag,
                                          float delay) {
  // The negative anchor lies below the picture, so the arrow hovers over `pos` by a fifth of its
  // height: 20 points for a picture 100 high.
  if (auto* hint = makeHint(parent, "arrowHint.png", tag, {0.5F, -0.2F})) {
    hint->setOpacity(0);
    // The two moves of 15 points cancel out, and each round places the arrow afresh, so it cannot
    // drift from `pos`.
    hint->runAction(
        act::sequence(act::delay(delay), act::fadeIn(0.2),
                      act::repeat(act::sequence(act::place(pos), act::moveBy(0.4, {0, -15}),
                                                act::moveBy(0.3, {0, 15}), act::delay(0.2)),
                                  kRepeat)));
  }
}

void GeneratorClass2::SetRoundInstruction(engine::Node* parent, engine::Vec2 pos, int tag,
                                          int /*ignored*/) {
  if (auto* hint = makeHint(parent, "TLX_1902020_CMN_UT_RedRoundHint.png", tag, {0.5F, 0.5F})) {
    // No rest between pulses, so the ring beats every 0.6 s.
    hint->runAction(act::repeatForever(pulse(pos, 1.2F)));
  }
}

void GeneratorClass2::SetJumpInstruction(engine::Node* parent, engine::Vec2 pos, float delay) {
  if (auto* hint = makeHint(parent, "IndicationA.png", kHintTag, {0.5F, 1})) {
    // The jump ends where it starts: two hops of 25 points in 0.4 s, then a rest, 0.9 s a round.
    hint->runAction(act::sequence(
        act::delay(delay),
        act::repeat(act::sequence(act::place(pos), act::jumpTo(0.4, pos, 25, 2), act::delay(0.5)),
                    kRepeat)));
  }
}

void GeneratorClass2::ClearInstruction(engine::Node* parent) { ClearInstruction(parent, kHintTag); }

void GeneratorClass2::ClearInstruction(engine::Node* parent, int tag) {
  // Removes one hint per call. Removing it with cleanup also ends its endless actions.
  if (auto* hint = parent ? parent->getChildByTag(tag) : nullptr) parent->removeChild(hint, true);
}

void GeneratorClass2::hide_indication(engine::Node* parent) {
  // The hint stays in the tree and only its visibility changes, so `show_indication` can bring it
  // back without building it again.
  if (auto* hint = parent ? parent->getChildByTag(kHintTag) : nullptr) hint->setVisible(false);
}

void GeneratorClass2::show_indication(engine::Node* parent) {
  if (auto* hint = parent ? parent->getChildByTag(kHintTag) : nullptr) hint->setVisible(true);
}

// --- The step reward. ---

void GeneratorClass2::PlayCompPar(engine::Node* parent, engine::Vec2 pos, bool voice) {
  if (!parent) return;
  if (auto* particles =
          engine::ParticleSystem::create(format("EventParticle%d.plist", randomIn(1, 2)))) {
    particles->setPosition(pos);
    // Played once per step and never restarted; left behind they would pile up.
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, 50);
  }
  // Plays even when the particle file could not be loaded.
  shell::playFeedback("EventCompleteSFX%d.mp3", 1, 12);
  // Any action running on the parent holds the voice back, not just the wait below, so a parent
  // that moves or fades gets the particles and the effect sound without the voice.
  if (voice && parent->numberOfRunningActions() == 0) {
    // The wait only keeps the parent busy, so a second voice within 3 s is skipped.
    parent->runAction(act::delay(3));
    shell::playFeedback("vac_snd_%d.mp3", 1, 16);
  }
}

void GeneratorClass2::PlayCompPar(engine::Node* parent, WorldPoint pos, bool voice) {
  if (!parent) return;
  // A child's position is read in its parent's space, so the world point is converted first. The
  // `WorldPoint` type is what tells this overload from the one taking a local position.
  PlayCompPar(parent, parent->convertToNodeSpace(pos.point), voice);
}

// --- Other effects. ---

void GeneratorClass2::PlayNOSound() { playOnce(format("wrong_vac_snd_%i.mp3", randomIn(1, 5))); }

engine::Sprite* GeneratorClass2::DefaultValue(engine::Sprite* sprite) {
  if (!sprite) return nullptr;
  // The starting state for `ENTRY_EFFECT`: three times the size, transparent and hidden. Call this
  // first, as the effect animates from whatever state the sprite has.
  sprite->setScale(3);
  sprite->setOpacity(0);
  sprite->setVisible(false);
  return sprite;
}

engine::Sprite* GeneratorClass2::ENTRY_EFFECT(engine::Sprite* sprite, float delay) {
  if (!sprite) return nullptr;
  // Showing comes before the fade, since a hidden sprite would stay unseen at any opacity. The
  // fade is over after 0.1 s, halfway through the shrink to scale 1. The call returns before any
  // of this has run.
  sprite->runAction(
      act::sequence(act::delay(delay), act::show(),
                    act::callFunc([] { playOnce("JIV_120320_ScaleEffect_OpenSFX.mp3"); }),
                    act::spawn(act::easeSineOut(act::scaleTo(0.2, 1)), act::fadeIn(0.1))));
  return sprite;
}

void GeneratorClass2::ObjEntryEffect(engine::Node* node, engine::Vec2 pos, int dir, float duration,
                                     float delay, bool flag) {
  // Set before the null check, so a call without a node changes it too. Entry and exit share this
  // one flag and the last call wins.
  effectFlag_ = flag;
  if (!node) return;
  // The node is moved out at once, so it waits out of sight during the delay. For another `dir` it
  // stays where it is and slides to `pos` from there.
  if (auto start = offScreen(dir, pos)) node->setPosition(*start);
  slide(node, pos, duration, delay, "entry_sfx.mp3");
}

void GeneratorClass2::ObjExitEffect(engine::Node* node, int dir, float duration, float delay,
                                    bool flag) {
  effectFlag_ = flag;
  if (!node) return;
  // The target is worked out now, from the node's present position, not when the delay ends. With
  // `ToolPosI5` at 0, a node at (300, 400) and `dir` 4 head for (300, -1000); another `dir` sends
  // the node to (0, 0). The node remains a child of its parent afterwards.
  slide(node, offScreen(dir, node->position()).value_or(engine::Vec2()), duration, delay,
        "exit_sfx.mp3");
}

// --- Stored counters. ---

int GeneratorClass2::getTotalCoin() const {
  // A total that was never stored reads as 0.
  return engine::Store::instance().getInteger("COIN_DATA", 0);
}

// Adds to the total and does not replace it: with 50 stored, -20 leaves 30.
void GeneratorClass2::setTotalCoin(int delta) { addStoredDelta("COIN_DATA", delta); }

int GeneratorClass2::getBoosterValue(int n) const {
  // Each booster has its own key, "LEVEL1BOOSTERSTORED2" for `n` 2. The setter must build the same
  // key or the two would lose touch.
  return engine::Store::instance().getInteger(format("LEVEL1BOOSTERSTORED%d", n), 0);
}

void GeneratorClass2::setBoosterValue(int n, int delta) {
  addStoredDelta(format("LEVEL1BOOSTERSTORED%d", n), delta);
}

void GeneratorClass2::addStoredDelta(const std::string& key, int delta) {
  auto& store = engine::Store::instance();
  // Added to the stored total in one step, so what another game on the same
  // data folder adds meanwhile stays. Clamped at zero after the delta is
  // added, so a negative total does not swallow the delta; widened so a large
  // delta cannot overflow.
  store.changeInteger(key, [delta](int stored) {
    // With 30 stored, -50 sums to -20 and stores 0; with -5 stored, 20 gives 15. The clamp comes
    // before the narrowing cast, so the value always fits an int.
    const auto sum = static_cast<int64_t>(stored) + delta;
    return static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
  });
  // Each change is flushed at once, so sum up small gains before calling rather than calling every
  // frame.
  store.flush();
}
