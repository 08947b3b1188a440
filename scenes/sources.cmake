# Sources of scenes/ in characlock_core.
target_sources(characlock_core PRIVATE
  scenes/BaseScene.cpp
  scenes/BaseSceneAlarm.cpp
  scenes/BaseSceneChange.cpp
  scenes/BaseSceneEntry.cpp
  scenes/PurchaseScene.cpp
  scenes/SceneFactory.cpp
)
