#include "levels/afternoon/view11.h"

#include "levels/afternoon/ambulance_ride.h"
#include "levels/afternoon/arm_treatment.h"
#include "levels/afternoon/hospital_scene.h"
#include "levels/afternoon/leg_treatment.h"
#include "shell/globals.h"

engine::Scene* View11::createScene() {
  if (RSCENE_NO == 1) return HospitalScene::createScene<AmbulanceRide>();
  if (RSCENE_NO == 2 && SurgeryNO == 1) return HospitalScene::createScene<ArmTreatment>();
  if (RSCENE_NO == 2 && SurgeryNO == 2) return HospitalScene::createScene<LegTreatment>();
  return HospitalScene::createScene<HospitalScene>();
}
