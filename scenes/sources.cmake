# Sources of scenes/ in characlock_core.
target_sources(characlock_core PRIVATE
  scenes/BaseEffect.cpp
  scenes/BaseScene.cpp
  scenes/BaseSceneBars.cpp
  scenes/BaseSceneChange.cpp
  scenes/FallEffect.cpp
  scenes/FallEffectManager.cpp
  scenes/MenuTabbarLayer.cpp
  scenes/PurchaseScene.cpp
  scenes/PurchaseSceneDialogs.cpp
  scenes/SceneHeaderLayer.cpp
  scenes/SubBGLayer.cpp
  scenes/TouchEffect.cpp
  scenes/TouchEffectManager.cpp
)
