// Level 10's hospital, in sub-scenes chosen by `RSCENE_NO` at creation: the
// ambulance ride (1), then a new `View11` with the treatment that `SurgeryNO`
// selects (2): the arm on the bed (1) or the leg on the chair (2). Each is its
// own class on `HospitalScene`, and every one of them is the scene "View11".
#pragma once

namespace engine {
class Scene;
}  // namespace engine

class View11 {
 public:
  View11() = delete;
  // The sub-scene that `RSCENE_NO` and `SurgeryNO` name; any other number
  // builds only the common nodes and arms nothing.
  static engine::Scene* createScene();
};
