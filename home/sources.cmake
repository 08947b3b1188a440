# Sources of home/ in characlock_core.
target_sources(characlock_core PRIVATE
  home/CharacterAnimeParts.cpp
  home/CharacterFiles.cpp
  home/CharacterLayer.cpp
  home/CharacterLayerMotion.cpp
  home/CharacterPlayer.cpp
  home/ConverseSelectLayer.cpp
  home/ConverseSelectLayerList.cpp
  home/EventControl.cpp
  home/EventControlAlarm.cpp
  home/EventControlBasic.cpp
  home/EventControlConverse.cpp
  home/EventControlConverseAnim.cpp
  home/EventPlayer.cpp
  home/EventPlayerScript.cpp
  home/MainDateLayer.cpp
  home/MainFavoriteLayer.cpp
  home/MainScene.cpp
  home/MainSceneBackground.cpp
  home/MainSceneControl.cpp
  home/MainSubMenuLayer.cpp
  home/PresentEditLayer.cpp
  home/PresentLabels.cpp
  home/PresentSelectLayer.cpp
  home/PresentSelectLayerRows.cpp
)
