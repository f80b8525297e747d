// The order in which the levels with sub-scenes make their nodes: a script's
// `tap-on FILE K` counts the nodes showing FILE in that order.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

// What every sub-scene below makes after its own nodes: the probe, the
// target box, the corner buttons and then the rubbing bar.
const std::vector<std::string> kProbeAndBox{"CloseNormal.png", "CloseNormal.png"};
// A list of its own because the bag's close-up in level 6 has these four buttons without the
// rubbing bar, and only one CloseNormal.png before them.
const std::vector<std::string> kCorners{"UI_Level.png", "UI_MoreGames.png", "UI_Next.png",
                                        "NewGameIcon.png"};
// The first two nodes show the same picture, so only their place in the order tells the first from
// the second.
const std::vector<std::string> kRubbingBar{"KVT_010622_CMNPBBck.png", "KVT_010622_CMNPBBck.png",
                                           "KVT_010622_CMNPBMid.png", "KVT_010622_CMNPBObj.png"};

// Appends the parts in the order given and keeps repeats, so a file shown by eight nodes stays in
// the list eight times.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Opens sub-scenes of the real levels and compares the files of their nodes, in the order they
// were made, with a written-out list. The walk over the layer's tree gathers the nodes, the sort
// by serial puts them in order, and a file name or bracketed type then stands for each. A swapped,
// added or dropped node fails the comparison.
class CreationOrderTest : public LevelFixture {
 protected:
  // The files of the level layer's nodes in the order they were made; a node
  // without a file by its type, in brackets.
  static std::vector<std::string> creationOrder() {
    std::vector<engine::Node*> nodes;
    // A std::function, since the walk calls itself for the children of each child. The layer it
    // starts from is not collected.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      for (auto* child : node->children()) {
        nodes.push_back(child);
        walk(child);
      }
    };
    walk(layer());
    // The walk yields tree order, in which a node's children come right after it. Sorting by
    // serial puts a child made late behind nodes of other parents made before it.
    std::sort(nodes.begin(), nodes.end(),
              [](engine::Node* a, engine::Node* b) { return a->serial() < b->serial(); });
    std::vector<std::string> files;
    for (auto* node : nodes) {
      const std::string file = node->fileName();
      files.push_back(file.empty() ? "(" + std::string(node->typeName()) + ")" : file);
    }
    return files;
  }
};

TEST_F(CreationOrderTest, SubScenesMakeTheirNodesInTheOrderOfTheirTables) {
  struct Case {
    const char* name;
    const char* scene;
    int subScene;
    // Goes into SurgeryNO; the two View11 cases differ in it as well as in the sub-scene.
    int surgery;
    std::vector<std::string> order;
  };
  // Repeats count: the bag's close-up expects 3 + 8 + 4 + 4 = 19 nodes, eight of them stitches.
  const std::vector<Case> cases = {
      {"level 2, walking in", "View2", 1, 0,
       joined({{"KVT_010622_V2BG1.png", "MOLR080322_f_Char1", "KVT_010622_V2Tabel.png",
                "KVT_010622_V2WashBasing.png", "KVT_010622_V2BasingDst.png",
                "KVT_010622_V2BasingWaterA1.png", "KVT_010622_NalPar.plist",
                "KVT_010622_V2BasingNal2.png", "KVT_010622_V2BrushStand.png",
                "KVT_010622_V2Brush.png", "KVT_010622_V2ToothPaste.png"},
               kProbeAndBox,
               kCorners,
               kRubbingBar})},
      {"level 6, the bag's close-up", "View6", 2, 0,
       joined({{"KVT_010622_V6ZBG.png", "KVT_010622_V6ZBag.png", "KVT_010622_V6ZScreatch1.png"},
               std::vector<std::string>(8, "KVT_010622_V6ZStitch.png"),
               {"KVT_010622_V6ZTray.png", "KVT_010622_V6ZTool1.png", "KVT_010622_V6ZUTool1.png",
                "CloseNormal.png"},
               kCorners})},
      {"level 10, the ambulance ride", "View11", 1, 1,
       joined({{"KVT_010622_V11BG.png", "KVT_010622_V11Ambulance.png", "KVT_010622_V11AmbShd.png",
                "KVT_010622_V11AmbLight1.png", "KVT_010622_V11AmbWheel.png",
                "KVT_010622_V11AmbWheel.png"},
               kProbeAndBox,
               kCorners,
               kRubbingBar})},
      {"level 10, the leg treatment", "View11", 2, 2,
       joined({{"KVT_010622_V11S2BG.png",
                "KVT_010622_V11S2Chair.png",
                "MOLR080322_f_Char1",
                "(layer)",
                "KVT_010622_V11S2ZBG.png",
                "KVT_010622_V11S2ZLeg.png",
                "KVT_010622_V11S2ZCut.png",
                "KVT_010622_V11S2ZCut2.png",
                "KVT_010622_V11S2UTool3Cream.png",
                "KVT_010622_V11S2UTool4.png",
                "KVT_010622_V11S2ZMeg.png",
                "KVT_010622_V11S2Tray.png",
                "KVT_010622_V11S2PTool1.png",
                "KVT_010622_V11S2PTool2.png",
                "KVT_010622_V11S2PTool3.png",
                "KVT_010622_V11S2PTool4.png",
                "KVT_010622_V11S2UTool1.png",
                "KVT_010622_V11S2UTool21.png",
                "KVT_010622_V11S2UTool2.png",
                "KVT_010622_V11S2UTool3.png",
                "KVT_010622_V11S2UTool3Drop.png",
                "KVT_010622_V11S2UTool4.png"},
               kProbeAndBox,
               kCorners,
               kRubbingBar})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These globals are set before the sub-scene is opened, because the level is built during the
    // opening. SurgeryNO is written for every case, so that the ambulance ride's 1 does not carry
    // over to the leg treatment.
    CHARACTER_NO = 1;
    SurgeryNO = c.surgery;
    openSubScene(c.scene, c.subScene);
    EXPECT_EQ(creationOrder(), c.order);
  }
}

}  // namespace
