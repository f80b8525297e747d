// The child the player follows: a skeleton in a front, side or back view,
// dressed by showing and hiding named slots (alpha 1 or 0) from the chosen
// character and outfit. Every scene that shows the child builds and dresses it
// here, by the scene's entry below.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {
class Node;
class SkeletonNode;
}  // namespace engine

namespace shell::child {

enum class View { Front, Side, Back };

// "MOLR080322_f_Char%d" and its side and back kin.
[[nodiscard]] std::string skeletonName(View view, int character);

void hide(engine::SkeletonNode* skeleton, const std::string& slot);
void show(engine::SkeletonNode* skeleton, const std::string& slot);

// --- The dressing blocks. `character` decides how many trousers exist. ---
struct DayWearReset {
  // Hides sitting shoes 1 too, not only 2 and 3.
  bool sittingShoesFromOne = false;
  bool washing = true;
  // Only the numbers 2 and up: outfit 1 keeps its setup pose.
  bool fromTwo = false;
};
void dayWearReset(engine::SkeletonNode* skeleton, int character, DayWearReset options = {});
void nightWearReset(engine::SkeletonNode* skeleton);
void standingDress(engine::SkeletonNode* skeleton);
void sittingDress(engine::SkeletonNode* skeleton);
void backDress(engine::SkeletonNode* skeleton);
void sideDress(engine::SkeletonNode* skeleton);

// --- Every child a scene builds, with the dressing it gets at creation. ---
enum class Dressing {
  MainScreen,          // outfit 1 whatever was chosen; the caller draws the character
  CharSelectionFirst,  // character 1's page, with "D_4_shirt"
  CharSelectionSecond,
  NightWear,  // View1, View12, View2's and View3's standing children in night wear
  View2Brushing,
  View2BrushWater,  // left as the setup pose has it
  View3Tub,
  View3Walk,
  View4,
  Sitting,                 // View5, View6's sub-scene 1
  SittingKeepSecondPiece,  // View6's sub-scene 3: leaves "Pant_si_d_2_2" alone
  Standing,                // the bus children, View10's watching child
  BackView,                // View8, View13
  View10Slide,
  View10Jump,
  View11Arm,
  View11Leg,
  View14,
};

struct ChildEntry {
  View view;
  const char* animation;
  float scale;
  engine::Vec2 pos;
  bool hidden;
  Dressing dressing;
};

// Built with Gen.GetSpineAnimation on `parent`, hidden when the entry says so,
// dressed for `character` from TSHIRTNO, PANTNO and SHOESNO.
engine::SkeletonNode* create(engine::Node* parent, const ChildEntry& entry, int character);
// The same for the chosen character, CHARACTER_NO.
engine::SkeletonNode* create(engine::Node* parent, const ChildEntry& entry);
// Dresses a child that is already built.
void dress(engine::SkeletonNode* skeleton, Dressing dressing, int character);

// The per-scene table: view, first animation, scale, position, hidden.
namespace scene {
inline constexpr ChildEntry kMainScreen{View::Front, "Idle_eb", 0.6F,
                                        {541, 66},   false,     Dressing::MainScreen};
inline constexpr ChildEntry kCharSelectionFirst{
    View::Front, "Idle_eb_happy", 0.55F, {265, 20}, false, Dressing::CharSelectionFirst};
inline constexpr ChildEntry kCharSelectionSecond{
    View::Front, "Idle_eb_happy", 0.55F, {265, 20}, false, Dressing::CharSelectionSecond};
inline constexpr ChildEntry kView1Bed{View::Front, "Eye_close", 0.45F,
                                      {627, 9},    false,       Dressing::NightWear};
inline constexpr ChildEntry kView1Standing{View::Front, "Idle_eb", 0.45F,
                                           {159, 77},   true,      Dressing::NightWear};
inline constexpr ChildEntry kView2Brushing{View::Front, "Brush_s_1", 0.9F,
                                           {384, -168}, false,       Dressing::View2Brushing};
inline constexpr ChildEntry kView2BrushWater{
    View::Front, "Brush_water_f", 0.9F, {384, -168}, true, Dressing::View2BrushWater};
inline constexpr ChildEntry kView2Standing{View::Front, "Idle_eb", 0.4F,
                                           {692, 442},  true,      Dressing::NightWear};
inline constexpr ChildEntry kView3Front{View::Front, "Idle_eb", 0.5F,
                                        {160, 81},   true,      Dressing::NightWear};
inline constexpr ChildEntry kView3Walk{View::Side, "Walk", 0.55F,
                                       {-40, 62},  false,  Dressing::View3Walk};
inline constexpr ChildEntry kView3Tub{View::Front, "Idle_eb", 0.5F,
                                      {262, -69},  true,      Dressing::View3Tub};
inline constexpr ChildEntry kView3Standing{View::Front, "Idle_eb", 0.5F,
                                           {378, 70},   false,     Dressing::NightWear};
inline constexpr ChildEntry kView4{View::Front, "Idle_eb", 0.5F,
                                   {391, 216},  false,     Dressing::View4};
inline constexpr ChildEntry kView5{View::Front, "Idle_normal_si", 0.7F, {378, -24},
                                   false,       Dressing::Sitting};
inline constexpr ChildEntry kView6First{View::Front, "Idle_normal_si", 0.65F, {454, -122},
                                        false,       Dressing::Sitting};
inline constexpr ChildEntry kView6Third{
    View::Front, "Idle_normal_si", 0.65F, {454, -122}, false, Dressing::SittingKeepSecondPiece};
inline constexpr ChildEntry kView7Stop{View::Front, "Idle_eb_bag", 0.11F,
                                       {384, 520},  true,          Dressing::Standing};
// Inside the bus of View7, View8 and View13.
inline constexpr ChildEntry kInBus{View::Front, "Idle_eb_bag", 1,
                                   {465, 131},  false,         Dressing::Standing};
inline constexpr ChildEntry kView8Back{View::Back, "Idle", 0.2F,
                                       {375, 72},  true,   Dressing::BackView};
inline constexpr ChildEntry kView10Slide{View::Front, "Slide_0", 0.7F,
                                         {321, -14},  true,      Dressing::View10Slide};
inline constexpr ChildEntry kView10Jump{View::Front, "Jump_0", 0.79F,
                                        {594, 392},  true,     Dressing::View10Jump};
inline constexpr ChildEntry kView10Standing{View::Front, "Idle_eb", 0.3F,
                                            {103, 108},  false,     Dressing::Standing};
inline constexpr ChildEntry kView11Arm{View::Front, "Idle_eb", 0.4F,
                                       {314, 139},  false,     Dressing::View11Arm};
inline constexpr ChildEntry kView11Leg{View::Front, "Idle_normal_si",   0.7F, {388, 105},
                                       false,       Dressing::View11Leg};
inline constexpr ChildEntry kView12Bed{View::Front, "Idle_eb", 0.45F,
                                       {627, 9},    true,      Dressing::NightWear};
inline constexpr ChildEntry kView12Standing{View::Front, "Idle_eb", 0.45F,
                                            {159, 77},   false,     Dressing::NightWear};
inline constexpr ChildEntry kView13Back{View::Back, "Idle", 0.2F,
                                        {384, 136}, true,   Dressing::BackView};
inline constexpr ChildEntry kView14{View::Side, "Ball_s_2", 1, {641, 147}, false, Dressing::View14};
}  // namespace scene

// --- Level 4's choices: set the outfit number and change the one child at once. ---
void chooseShirt(engine::SkeletonNode* skeleton, int k);
void choosePants(engine::SkeletonNode* skeleton, int k);
void chooseShoes(engine::SkeletonNode* skeleton, int k);

}  // namespace shell::child
