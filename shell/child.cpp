/*
 * Dresses the child skeletons by hiding and showing named slots, most of them made from a pattern
 * and an outfit number. The worn shirt, shoes and trousers live in the globals `TSHIRTNO`,
 * `SHOESNO` and `PANTNO`: the choose functions write them and the dress functions read them, which
 * carries an outfit from one scene to the next. `create` builds a skeleton and hands it to
 * `dress`, which picks the steps for the scene. Hiding has to come before showing, or a reset
 * would take off the clothes just put on.
 */
#include "shell/child.h"

#include <cstdio>
#include <initializer_list>

#include "engine/skeleton.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace shell::child {

namespace {

// Fills the single %d of a pattern: "D_%d_shirt" with 2 gives "D_2_shirt". A pattern must hold
// exactly that one int field, and names beyond 63 characters are cut.
std::string numbered(const char* pattern, int n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

// Both ends are included, and nothing happens when `first` is greater than `last`. With
// "D_%d_pant", 2 and 4 it hides D_2_pant, D_3_pant and D_4_pant.
void hideRange(engine::SkeletonNode* skeleton, std::initializer_list<const char*> patterns,
               int first, int last) {
  for (int n = first; n <= last; ++n) {
    for (const char* pattern : patterns) hide(skeleton, numbered(pattern, n));
  }
}

void showNumber(engine::SkeletonNode* skeleton, std::initializer_list<const char*> patterns,
                int n) {
  for (const char* pattern : patterns) show(skeleton, numbered(pattern, n));
}

void hideAll(engine::SkeletonNode* skeleton, std::initializer_list<const char*> slots) {
  for (const char* slot : slots) hide(skeleton, slot);
}

// Character 2 has no trousers number 4.
int lastTrousers(int character) { return character == 2 ? 3 : 4; }

// The numbered slot families. A sitting shoe has its own slot ending in "_si", so standing and
// sitting shoes are switched separately.
constexpr std::initializer_list<const char*> kSleeves = {"L_s_d_%d", "L_s_d_%d_dri", "R_s_d_%d",
                                                         "R_s_d_%d_dri"};
constexpr std::initializer_list<const char*> kShoes = {"D_%d_r_s", "D_%d_l_s"};
constexpr std::initializer_list<const char*> kSittingShoes = {"D_%d_r_s_si", "D_%d_l_s_si"};
constexpr const char* kStripe = "D_3_patta";
constexpr const char* kSecondSittingPiece = "Pant_si_d_2_2";

void hideWashing(engine::SkeletonNode* skeleton) {
  hideAll(skeleton, {"BUBBLE", "Sh_bubbls", "Sh_d", "Sh_image"});
}

// When a whole outfit is put on, the stripe belongs to shirt 3; `choosePants` ties it to trousers
// 3 instead.
void showStripeForOutfitThree(engine::SkeletonNode* skeleton) {
  if (TSHIRTNO == 3) show(skeleton, kStripe);
}

void showSleeves(engine::SkeletonNode* skeleton) {
  showNumber(skeleton, {"L_s_d_%d_dri", "L_s_d_%d", "R_s_d_%d_dri", "R_s_d_%d"}, TSHIRTNO);
}

// Everything the sitting children of levels 5, 6 and 11 take off first.
void hideForSitting(engine::SkeletonNode* skeleton, int character, bool secondPiece) {
  hideAll(skeleton, {kStripe, "Leg_injury"});
  hideRange(skeleton, {"D_%d_shirt", "D_%d_r_s", "D_%d_l_s", "D_%d_pant"}, 1, 3);
  hideRange(skeleton, kSleeves, 1, 3);
  hideRange(skeleton, kSittingShoes, 1, 3);
  hideRange(skeleton, {"Pant_si_d_%d"}, 1, 3);
  // Only character 1 is asked for this slot; with `secondPiece` false it stays as the skeleton has
  // it.
  if (secondPiece && character == 1) hide(skeleton, kSecondSittingPiece);
}

// The hospital's children: the day-wear reset with every sitting piece, the
// night wear and the leg bandage off.
void hideForHospital(engine::SkeletonNode* skeleton, int character) {
  dayWearReset(skeleton, character, {.sittingShoesFromOne = true});
  hideRange(skeleton, {"Pant_si_d_%d"}, 1, 3);
  nightWearReset(skeleton);
  hide(skeleton, "Leg_bandeg");
}

}  // namespace

std::string skeletonName(View view, int character) {
  switch (view) {
    case View::Side:
      return numbered("MOLR080322_s_Char%d", character);
    case View::Back:
      return numbered("MOLR080322_b_Char%d", character);
    // The front view shares the return below, which also gives a value outside the enum a usable
    // name.
    case View::Front:
      break;
  }
  return numbered("MOLR080322_f_Char%d", character);
}

void hide(engine::SkeletonNode* skeleton, const std::string& slot) { Gen.HideSlot(skeleton, slot); }

void show(engine::SkeletonNode* skeleton, const std::string& slot) { Gen.ShowSlot(skeleton, slot); }

// Takes the day wear off, with options for what to leave alone. `fromTwo` spares the number 1
// shirt, shoes, trousers and sleeves; sitting shoes have their own lower bound, 2 unless
// `sittingShoesFromOne` is set. For character 2 with `fromTwo`, shirts and shoes 2 to 4, trousers
// 2 to 3, sleeves 2 to 3 and sitting shoes 2 to 3 go off.
void dayWearReset(engine::SkeletonNode* skeleton, int character, DayWearReset options) {
  const int first = options.fromTwo ? 2 : 1;
  hideRange(skeleton, {"D_%d_shirt", "D_%d_r_s", "D_%d_l_s"}, first, 4);
  hideRange(skeleton, {"D_%d_pant"}, first, lastTrousers(character));
  hideRange(skeleton, kSleeves, first, 3);
  hideRange(skeleton, kSittingShoes, options.sittingShoesFromOne ? 1 : 2, 3);
  hide(skeleton, kStripe);
  if (options.washing) hideWashing(skeleton);
  hide(skeleton, "Elbow_patto");
}

void nightWearReset(engine::SkeletonNode* skeleton) {
  hideAll(skeleton, {"N_Shirt", "N_PENT", "N_l_s", "N_r_s", "R_s_n_d", "L_s_n_d"});
}

// Only shows slots, so the caller must have cleared the old outfit. With shirt 3, shoes 1 and
// trousers 2 it shows D_3_shirt, both D_1 shoes, D_2_pant, the four number 3 sleeves and the
// stripe.
void standingDress(engine::SkeletonNode* skeleton) {
  show(skeleton, numbered("D_%d_shirt", TSHIRTNO));
  showNumber(skeleton, kShoes, SHOESNO);
  show(skeleton, numbered("D_%d_pant", PANTNO));
  showSleeves(skeleton);
  showStripeForOutfitThree(skeleton);
}

// Sitting swaps in separate trousers and shoes, while the shirt and sleeves use the same slots as
// standing. Like `standingDress`, it relies on an earlier reset.
void sittingDress(engine::SkeletonNode* skeleton) {
  show(skeleton, numbered("Pant_si_d_%d", PANTNO));
  show(skeleton, numbered("D_%d_shirt", TSHIRTNO));
  showNumber(skeleton, kSittingShoes, SHOESNO);
  showSleeves(skeleton);
  showStripeForOutfitThree(skeleton);
}

// Clears and dresses in one go, so it needs no reset beforehand. This view has no sleeve slots to
// set.
void backDress(engine::SkeletonNode* skeleton) {
  hideRange(skeleton, {"D_%d_shirt", "D_%d_l_s", "D_%d_r_s", "D_%d_pant"}, 1, 3);
  hideAll(skeleton, {"N_l_s", "N_PENT", "N_r_s", "N_Shirt"});
  show(skeleton, numbered("D_%d_shirt", TSHIRTNO));
  showNumber(skeleton, {"D_%d_l_s", "D_%d_r_s"}, SHOESNO);
  show(skeleton, numbered("D_%d_pant", PANTNO));
}

// Seen from the side, trousers and sleeves are split into left and right slots, and each trouser
// number has one extra piece of its own. All the extras are hidden first so that a previous pair's
// piece can't remain.
void sideDress(engine::SkeletonNode* skeleton) {
  hideRange(skeleton,
            {"D_%d_shirt", "D_%d_l_slive", "D_%d_r_slive", "D_%d_l_s", "D_%d_r_s", "D_%d_pant_l",
             "D_%d_pant_r"},
            1, 3);
  hideAll(skeleton, {"D_1_belt", "D_2_patti", "D_3_clip", "N_l_s", "N_l_slive", "N_pant_l",
                     "N_pant_r", "N_r_s", "N_Shirt", "N_r_slive"});
  showNumber(skeleton, {"D_%d_shirt", "D_%d_l_slive", "D_%d_r_slive"}, TSHIRTNO);
  showNumber(skeleton, {"D_%d_l_s", "D_%d_r_s"}, SHOESNO);
  showNumber(skeleton, {"D_%d_pant_l", "D_%d_pant_r"}, PANTNO);
  switch (PANTNO) {
    case 1:
      show(skeleton, "D_1_belt");
      break;
    case 2:
      show(skeleton, "D_2_patti");
      break;
    case 3:
      show(skeleton, "D_3_clip");
      break;
    default:
      break;
  }
}

// Each case starts from the slots as the skeleton has them and changes only those it names;
// anything not named stays visible or hidden as before. A null skeleton is ignored.
void dress(engine::SkeletonNode* skeleton, Dressing dressing, int character) {
  if (!skeleton) return;
  switch (dressing) {
    case Dressing::MainScreen:
      // Outfit 1 is spared, so the title screen's child keeps wearing it whatever the player has
      // chosen.
      dayWearReset(skeleton, character, {.fromTwo = true});
      nightWearReset(skeleton);
      break;
    case Dressing::CharSelectionFirst:
    case Dressing::CharSelectionSecond:
      hideRange(skeleton, {"D_%d_shirt", "D_%d_r_s", "D_%d_l_s", "D_%d_pant"}, 1, 3);
      hideRange(skeleton, kSleeves, 1, 3);
      hideRange(skeleton, kSittingShoes, 2, 3);
      nightWearReset(skeleton);
      hide(skeleton, kStripe);
      hideWashing(skeleton);
      hide(skeleton, "Elbow_patto");
      // The range above stops at 3, so shirt 4 isn't touched there; the first variant makes sure
      // it is on, and the second leaves it as it is.
      if (dressing == Dressing::CharSelectionFirst) show(skeleton, "D_4_shirt");
      break;
    case Dressing::NightWear:
      // With the day wear gone, the night wear slots stay as they are, so no show call is needed.
      dayWearReset(skeleton, character);
      break;
    case Dressing::View2Brushing:
      hide(skeleton, "C_bubble");
      dayWearReset(skeleton, character);
      break;
    case Dressing::View2BrushWater:
      // Listed although it changes nothing: this skeleton is used exactly as it was loaded.
      break;
    case Dressing::View3Tub:
      dayWearReset(skeleton, character);
      nightWearReset(skeleton);
      hideAll(skeleton, {"L_leg", "R_leg", "SHD"});
      break;
    case Dressing::View3Walk:
      // It walks to the bath in its night wear.
      hideRange(
          skeleton,
          {"D_%d_shirt", "D_%d_r_s", "D_%d_l_s", "D_%d_pant_l", "D_%d_pant_r", "D_%d_r_slive"}, 1,
          3);
      hideAll(skeleton, {"D_1_belt", "D_3_clip", "D_2_patti"});
      break;
    case Dressing::View4:
      dayWearReset(skeleton, character, {.sittingShoesFromOne = true});
      nightWearReset(skeleton);
      break;
    case Dressing::Sitting:
      hideForSitting(skeleton, character, true);
      sittingDress(skeleton);
      break;
    // Differs from `Sitting` only in leaving the second trouser piece of character 1 alone.
    case Dressing::SittingKeepSecondPiece:
      hideForSitting(skeleton, character, false);
      sittingDress(skeleton);
      break;
    case Dressing::Standing:
      dayWearReset(skeleton, character, {.sittingShoesFromOne = true});
      nightWearReset(skeleton);
      standingDress(skeleton);
      break;
    case Dressing::BackView:
      backDress(skeleton);
      break;
    case Dressing::View10Slide:
      hide(skeleton, "SHD");
      // A narrower reset than `dayWearReset`: the washing, elbow and night wear slots are left
      // alone, and trousers stop at 3 for both kinds of character.
      hideRange(skeleton, {"D_%d_shirt", "D_%d_r_s", "D_%d_l_s"}, 1, 4);
      hideRange(skeleton, {"D_%d_pant"}, 1, 3);
      hideRange(skeleton, kSleeves, 1, 3);
      hideRange(skeleton, kSittingShoes, 1, 3);
      hide(skeleton, kStripe);
      standingDress(skeleton);
      break;
    case Dressing::View10Jump:
      // The washing slots are spared here, so they keep the state the skeleton came with.
      dayWearReset(skeleton, character, {.sittingShoesFromOne = true, .washing = false});
      nightWearReset(skeleton);
      standingDress(skeleton);
      break;
    case Dressing::View11Arm:
      hideForHospital(skeleton, character);
      standingDress(skeleton);
      break;
    case Dressing::View11Leg:
      hideForHospital(skeleton, character);
      standingDress(skeleton);
      show(skeleton, numbered("Pant_si_d_%d", PANTNO));
      showNumber(skeleton, kSittingShoes, SHOESNO);
      // For character 1, trousers 2 have a separate sitting piece for this pose. It replaces the
      // ordinary one shown just above, so the swap has to come after it.
      if (character == 1 && PANTNO == 2) {
        show(skeleton, kSecondSittingPiece);
        hide(skeleton, "Pant_si_d_2");
      }
      break;
    case Dressing::View14:
      sideDress(skeleton);
      break;
  }
}

engine::SkeletonNode* create(engine::Node* parent, const ChildEntry& entry, int character) {
  auto* skeleton = Gen.GetSpineAnimation(parent, entry.scale, skeletonName(entry.view, character),
                                         entry.pos, entry.animation);
  if (!skeleton) return nullptr;
  // A hidden child is still dressed below, so a scene only has to make it visible later.
  if (entry.hidden) skeleton->setVisible(false);
  dress(skeleton, entry.dressing, character);
  return skeleton;
}

engine::SkeletonNode* create(engine::Node* parent, const ChildEntry& entry) {
  // The player's chosen character; the other overload lets a scene name one itself.
  return create(parent, entry, CHARACTER_NO);
}

// Stores the choice before changing the slots, so later scenes dress the child alike. `k` is
// expected to be 1 to 3: a higher number would be shown but not hidden again by the next choice.
void chooseShirt(engine::SkeletonNode* skeleton, int k) {
  TSHIRTNO = k;
  hideRange(skeleton, {"D_%d_shirt", "L_s_d_%d", "R_s_d_%d"}, 1, 3);
  hide(skeleton, kStripe);
  showNumber(skeleton, {"D_%d_shirt", "L_s_d_%d", "R_s_d_%d"}, k);
}

void choosePants(engine::SkeletonNode* skeleton, int k) {
  PANTNO = k;
  hideRange(skeleton, {"D_%d_pant"}, 1, 3);
  // Hidden on each change and shown again only for number 3, so going from trousers 3 to 2 takes
  // the stripe off.
  hide(skeleton, kStripe);
  show(skeleton, numbered("D_%d_pant", k));
  // In level 4 the stripe follows the trousers.
  if (k == 3) show(skeleton, kStripe);
}

// Standing and sitting shoes change together, so the choice holds in either pose.
void chooseShoes(engine::SkeletonNode* skeleton, int k) {
  SHOESNO = k;
  hideRange(skeleton, {"D_%d_r_s_si", "D_%d_l_s_si", "D_%d_r_s", "D_%d_l_s"}, 1, 3);
  showNumber(skeleton, {"D_%d_r_s_si", "D_%d_l_s_si", "D_%d_r_s", "D_%d_l_s"}, k);
}

}  // namespace shell::child
