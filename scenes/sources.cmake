# Sources of scenes/ in characlock_core.
target_sources(characlock_core PRIVATE
  scenes/BaseEffect.cpp
  scenes/BaseScene.cpp
  scenes/BaseSceneAlarm.cpp
  scenes/BaseSceneBars.cpp
  scenes/BaseSceneChange.cpp
  scenes/BaseSceneEntry.cpp
  scenes/FallEffect.cpp
  scenes/FallEffectManager.cpp
  scenes/LoginBonusScene.cpp
  scenes/LoginBonusSceneSteps.cpp
  scenes/MenuTabbarLayer.cpp
  scenes/MenuTabbarSceneManager.cpp
  scenes/PurchaseScene.cpp
  scenes/PurchaseSceneDialogs.cpp
  scenes/SceneFactory.cpp
  scenes/SceneHeaderLayer.cpp
  scenes/SetupDownloadScene.cpp
  scenes/SplashScene.cpp
  scenes/SubBGLayer.cpp
  scenes/TitleScene.cpp
  scenes/TouchEffect.cpp
  scenes/TouchEffectManager.cpp
)
