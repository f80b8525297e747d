// The child dressed by each scene's entry, for a few outfits and both
// characters, and level 4's choices.
#include <gtest/gtest.h>

#include <map>

#include "engine/skeleton.h"
#include "game_fixture.h"
#include "shell/child.h"

namespace {

namespace child = shell::child;

// The alpha the game gave a slot; absent for a slot the dressing never touched.
constexpr float kUntouched = -1;

// Builds children with child::create in an empty scene and reads the outcome from the skeleton's
// slots. The outfit comes from the globals TSHIRTNO, PANTNO and SHOESNO, the scene's own rules
// from the ChildEntry passed in. A slot has three possible outcomes: 1 is shown, 0 is hidden, and
// kUntouched means the dressing left it as the setup pose has it.
class ChildTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scene = runEmptyScene("Dressing");
  }

  // Looks the slot up by name among those the skeleton reports. A name that is not found gives -1,
  // which no real alpha can equal, so "hidden" and "never touched" stay apart.
  static float alpha(engine::SkeletonNode* skeleton, const std::string& slot) {
    for (const auto& s : skeleton->slots()) {
      if (s.name == slot) return s.color.a;
    }
    return kUntouched;
  }

  engine::Scene* scene = nullptr;
};

TEST_F(ChildTest, BuildsTheSceneEntryForTheChosenCharacter) {
  // create gets no character below, so it falls back on this global and picks the skeleton ending
  // in Char2.
  CHARACTER_NO = 2;
  auto* skeleton = child::create(scene, child::scene::kView8Back);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->parent(), scene);
  EXPECT_EQ(skeleton->skeletonName(), "MOLR080322_b_Char2");
  EXPECT_EQ(skeleton->currentAnimation(1), "Idle");
  EXPECT_FLOAT_EQ(skeleton->scale(), 0.2F);
  EXPECT_EQ(skeleton->position(), engine::Vec2(375, 72));
  // This entry starts hidden; the child stays unseen until someone shows it.
  EXPECT_FALSE(skeleton->isVisible());
  // skeletonName takes view and character as arguments, so the 2 in CHARACTER_NO has no effect:
  // side view and character 1 give "_s_Char1".
  EXPECT_EQ(child::skeletonName(child::View::Side, 1), "MOLR080322_s_Char1");
}

// Each row dresses one child and lists only the telling slots; slots not listed are not checked.
// Many rows pin exceptions. In the bus, shirt 2 with trousers 3 shows D_3_pant but hides
// D_3_patta, since the stripe goes by the shirt. For character 1 in trousers 2, kView5 shows
// Pant_si_d_2 and hides Pant_si_d_2_2, while the leg treatment does the reverse.
TEST_F(ChildTest, EachDressingShowsTheChosenOutfit) {
  const struct {
    const char* name;
    child::ChildEntry entry;
    // The numbers in a row follow this order; mixing shirt, trousers and shoes shows which choice
    // drives which slot.
    int character, shirt, pants, shoes;
    // Expected alpha by slot name. kUntouched is a real expectation here: writing 0 to such a slot
    // would fail the row.
    std::map<std::string, float> slots;
  } cases[] = {
      {"bus child in outfit 3 wears the stripe",
       child::scene::kInBus,
       1,
       3,
       3,
       3,
       {{"D_3_shirt", 1},
        {"D_3_patta", 1},
        {"D_3_pant", 1},
        {"D_3_r_s", 1},
        {"L_s_d_3_dri", 1},
        {"D_1_shirt", 0},
        {"D_4_pant", 0},
        {"D_1_r_s_si", 0},
        {"N_Shirt", 0},
        {"BUBBLE", 0}}},
      {"stripe follows the shirt, not the trousers",
       child::scene::kInBus,
       2,
       2,
       3,
       1,
       {{"D_2_shirt", 1}, {"D_3_pant", 1}, {"D_3_patta", 0}, {"D_4_pant", kUntouched}}},
      {"sitting child wears the sitting pieces",
       child::scene::kView5,
       1,
       1,
       2,
       1,
       {{"Pant_si_d_2", 1},
        {"Pant_si_d_2_2", 0},
        {"D_1_r_s_si", 1},
        {"D_1_r_s", 0},
        {"D_2_pant", 0},
        {"Leg_injury", 0},
        {"L_s_d_1", 1}}},
      {"character 2 has no second sitting piece",
       child::scene::kView5,
       2,
       1,
       2,
       1,
       {{"Pant_si_d_2", 1}, {"Pant_si_d_2_2", kUntouched}}},
      {"View6's third sub-scene leaves the second piece alone",
       child::scene::kView6Third,
       1,
       1,
       2,
       1,
       {{"Pant_si_d_2", 1}, {"Pant_si_d_2_2", kUntouched}}},
      {"leg treatment: character 1 in trousers 2 wears the second piece",
       child::scene::kView11Leg,
       1,
       1,
       2,
       2,
       {{"Pant_si_d_2_2", 1},
        {"Pant_si_d_2", 0},
        {"D_2_pant", 1},
        {"D_2_r_s_si", 1},
        {"D_2_r_s", 1},
        {"Leg_bandeg", 0},
        {"N_PENT", 0}}},
      {"leg treatment: character 2 in trousers 2",
       child::scene::kView11Leg,
       2,
       1,
       2,
       2,
       {{"Pant_si_d_2", 1}, {"Pant_si_d_2_2", kUntouched}, {"D_4_pant", kUntouched}}},
      {"arm treatment lies in standing dress",
       child::scene::kView11Arm,
       1,
       3,
       1,
       1,
       {{"D_3_shirt", 1}, {"D_3_patta", 1}, {"Pant_si_d_1", 0}, {"Leg_bandeg", 0}}},
      {"title screen shows outfit 1 whatever was chosen",
       child::scene::kMainScreen,
       2,
       3,
       3,
       3,
       {{"D_1_shirt", kUntouched},
        {"D_3_shirt", 0},
        {"D_3_patta", 0},
        {"D_3_pant", 0},
        {"D_4_pant", kUntouched},
        {"N_Shirt", 0},
        {"Elbow_patto", 0}}},
      {"character choice, first page",
       child::scene::kCharSelectionFirst,
       1,
       2,
       2,
       2,
       {{"D_4_shirt", 1}, {"D_1_shirt", 0}, {"D_2_shirt", 0}, {"N_PENT", 0}}},
      {"character choice, second page",
       child::scene::kCharSelectionSecond,
       2,
       1,
       1,
       1,
       {{"D_4_shirt", kUntouched}, {"D_1_pant", 0}}},
      {"morning child keeps its night wear",
       child::scene::kView1Bed,
       2,
       3,
       3,
       3,
       {{"N_Shirt", kUntouched},
        {"D_1_shirt", 0},
        {"D_4_shirt", 0},
        {"D_3_pant", 0},
        {"D_4_pant", kUntouched},
        {"D_1_r_s_si", kUntouched},
        {"D_2_r_s_si", 0}}},
      {"tooth-brushing child loses the foam, keeps its night wear",
       child::scene::kView2Brushing,
       1,
       2,
       2,
       2,
       {{"C_bubble", 0}, {"D_2_shirt", 0}, {"N_Shirt", kUntouched}}},
      {"brushing child with water as the setup pose has it",
       child::scene::kView2BrushWater,
       1,
       2,
       2,
       2,
       {{"C_bubble", kUntouched}, {"D_2_shirt", kUntouched}}},
      {"child in the tub",
       child::scene::kView3Tub,
       1,
       1,
       1,
       1,
       {{"N_Shirt", 0}, {"L_leg", 0}, {"R_leg", 0}, {"SHD", 0}, {"D_1_shirt", 0}}},
      {"walk to the bath in night wear",
       child::scene::kView3Walk,
       1,
       1,
       1,
       1,
       {{"D_1_r_slive", 0}, {"D_1_l_slive", kUntouched}, {"D_1_belt", 0}, {"N_Shirt", kUntouched}}},
      {"seen from behind",
       child::scene::kView13Back,
       1,
       2,
       3,
       1,
       {{"D_2_shirt", 1},
        {"D_1_shirt", 0},
        {"D_3_pant", 1},
        {"D_1_l_s", 1},
        {"D_2_l_s", 0},
        {"N_PENT", 0},
        {"D_3_patta", kUntouched}}},
      {"ball game from the side",
       child::scene::kView14,
       1,
       1,
       3,
       2,
       {{"D_1_shirt", 1},
        {"D_1_l_slive", 1},
        {"D_3_pant_l", 1},
        {"D_2_l_s", 1},
        {"D_3_clip", 1},
        {"D_1_belt", 0},
        {"D_2_patti", 0},
        {"N_l_slive", 0}}},
      {"slide keeps the washing set, hides the shadow",
       child::scene::kView10Slide,
       1,
       3,
       1,
       1,
       {{"SHD", 0}, {"D_3_patta", 1}, {"BUBBLE", kUntouched}, {"D_4_pant", kUntouched}}},
      {"trampoline keeps the washing set",
       child::scene::kView10Jump,
       1,
       3,
       1,
       1,
       {{"D_3_patta", 1}, {"BUBBLE", kUntouched}, {"Sh_d", kUntouched}, {"N_Shirt", 0}}},
      {"level 4 starts undressed",
       child::scene::kView4,
       1,
       2,
       2,
       2,
       {{"D_2_shirt", 0}, {"D_1_r_s_si", 0}, {"N_Shirt", 0}, {"D_4_pant", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before create, because the dressing happens inside it and reads these globals.
    TSHIRTNO = c.shirt;
    PANTNO = c.pants;
    SHOESNO = c.shoes;
    // The character is passed explicitly, so the row does not depend on CHARACTER_NO. Every row
    // gets a new skeleton and inherits no slot colours from the row before.
    auto* skeleton = child::create(scene, c.entry, c.character);
    // A null skeleton ends the whole test here, since the slot checks below would dereference it.
    ASSERT_NE(skeleton, nullptr);
    for (const auto& [slot, expected] : c.slots) {
      EXPECT_FLOAT_EQ(alpha(skeleton, slot), expected) << slot;
    }
  }
}

// In level 4 the order of choices matters for D_3_patta. Trousers 3 switch it on, and choosing
// shirt 1 afterwards switches it off; shirt 2 first and trousers 3 second leave it on. The bus
// entry differs: with the same shirt 2 and trousers 3 it hides the stripe.
TEST_F(ChildTest, LevelFourStripeFollowsTheLastTrousersChoice) {
  auto* trousersFirst = child::create(scene, child::scene::kView4, 1);
  child::choosePants(trousersFirst, 3);
  EXPECT_FLOAT_EQ(alpha(trousersFirst, "D_3_patta"), 1);
  // The trousers stay at 3, yet this choice alone clears the stripe and brings up the shirt with
  // its L_s_d_1 sleeve.
  child::chooseShirt(trousersFirst, 1);
  EXPECT_FLOAT_EQ(alpha(trousersFirst, "D_3_patta"), 0);
  EXPECT_FLOAT_EQ(alpha(trousersFirst, "D_1_shirt"), 1);
  EXPECT_FLOAT_EQ(alpha(trousersFirst, "L_s_d_1"), 1);
  EXPECT_FLOAT_EQ(alpha(trousersFirst, "L_s_d_1_dri"), 0) << "dri sleeves stay off in level 4";

  // A second child starts undressed again, so the stripe seen below can only come from its own
  // choices.
  auto* shirtFirst = child::create(scene, child::scene::kView4, 1);
  child::chooseShirt(shirtFirst, 2);
  child::choosePants(shirtFirst, 3);
  EXPECT_FLOAT_EQ(alpha(shirtFirst, "D_3_patta"), 1);
  // Choices are also written to the globals, which is how the dressing of a child created later
  // picks them up.
  EXPECT_EQ(TSHIRTNO, 2);
  EXPECT_EQ(PANTNO, 3);

  // Shoes light both the standing slots and their _si counterparts at once, whereas the sitting
  // child of kView5 shows D_1_r_s_si and hides D_1_r_s.
  child::chooseShoes(shirtFirst, 2);
  EXPECT_EQ(SHOESNO, 2);
  for (const char* slot : {"D_2_r_s", "D_2_l_s", "D_2_r_s_si", "D_2_l_s_si"}) {
    EXPECT_FLOAT_EQ(alpha(shirtFirst, slot), 1) << slot;
  }
  // The pieces of a pair that was not chosen stay hidden.
  EXPECT_FLOAT_EQ(alpha(shirtFirst, "D_1_r_s_si"), 0);
}

}  // namespace
