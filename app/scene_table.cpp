// Every scene class of the game, by the class name the launcher and the runner use.
#include "app/game.h"
#include "engine/registry.h"
#include "levels/afternoon/view10.h"
#include "levels/afternoon/view11.h"
#include "levels/afternoon/view12.h"
#include "levels/afternoon/view13.h"
#include "levels/afternoon/view14.h"
#include "levels/home/view1.h"
#include "levels/home/view2.h"
#include "levels/home/view3.h"
#include "levels/home/view4.h"
#include "levels/home/view5.h"
#include "levels/school/view6.h"
#include "levels/school/view7.h"
#include "levels/school/view8.h"
#include "levels/school/view9.h"
#include "menus/ad_popup.h"
#include "menus/char_selection.h"
#include "menus/level_screen.h"
#include "menus/loading_screen.h"
#include "menus/loading_screen_start.h"
#include "menus/main_screen.h"
#include "menus/popup_level_screen.h"

namespace app {

// Stores a factory under each name. The lambdas capture nothing and call createScene only when
// they are run, so registering builds no scene. This can run more than once in a process, since
// each window benchmark calls registerGame again, so addScene has to accept a name it already
// holds.
void registerScenes() {
  [[maybe_unused]] auto& registry = engine::Registry::instance();
  // The compiler does not check a name against the class beside it. A changed string breaks
  // whoever opens the scene by it, as the window benchmark does with "CharSelection", "View1" and
  // "View12".
  registry.addScene("View1", [] { return View1::createScene(); });
  registry.addScene("View2", [] { return View2::createScene(); });
  registry.addScene("View3", [] { return View3::createScene(); });
  registry.addScene("View4", [] { return View4::createScene(); });
  registry.addScene("View5", [] { return View5::createScene(); });
  registry.addScene("View6", [] { return View6::createScene(); });
  registry.addScene("View7", [] { return View7::createScene(); });
  registry.addScene("View8", [] { return View8::createScene(); });
  registry.addScene("View9", [] { return View9::createScene(); });
  registry.addScene("View10", [] { return View10::createScene(); });
  registry.addScene("View11", [] { return View11::createScene(); });
  registry.addScene("View12", [] { return View12::createScene(); });
  registry.addScene("View13", [] { return View13::createScene(); });
  registry.addScene("View14", [] { return View14::createScene(); });
  // From here on the classes come from the menus headers. LoadingScreenStart and LoadingScreen are
  // two different classes, so take care to pair each with its own string.
  registry.addScene("LoadingScreenStart", [] { return LoadingScreenStart::createScene(); });
  registry.addScene("MainScreen", [] { return MainScreen::createScene(); });
  registry.addScene("CharSelection", [] { return CharSelection::createScene(); });
  registry.addScene("LevelScreen", [] { return LevelScreen::createScene(); });
  registry.addScene("LoadingScreen", [] { return LoadingScreen::createScene(); });
  registry.addScene("PopupLevelScreen", [] { return PopupLevelScreen::createScene(); });
  // The underscore is part of the key.
  registry.addScene("Ad_Popup", [] { return Ad_Popup::createScene(); });
}

}  // namespace app
