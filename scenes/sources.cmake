# Sources of scenes/ in characlock_core.
target_sources(characlock_core PRIVATE
  scenes/BaseScene.cpp
  scenes/BaseSceneAlarm.cpp
  scenes/BaseSceneChange.cpp
  scenes/BaseSceneEntry.cpp
  scenes/LoginBonusScene.cpp
  scenes/LoginBonusSceneSteps.cpp
  scenes/PurchaseScene.cpp
  scenes/PurchaseSceneDialogs.cpp
  scenes/SceneFactory.cpp
)
