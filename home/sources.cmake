# Sources of home/ in characlock_core.
target_sources(characlock_core PRIVATE
  home/CharacterAnimeParts.cpp
  home/CharacterFiles.cpp
  home/CharacterLayer.cpp
  home/CharacterLayerMotion.cpp
  home/CharacterPlayer.cpp
  home/EventPlayer.cpp
  home/EventPlayerScript.cpp
  home/MainDateLayer.cpp
  home/MainSubMenuLayer.cpp
  home/MainFavoriteLayer.cpp
  home/PresentEditLayer.cpp
  home/PresentLabels.cpp
  home/PresentSelectLayer.cpp
  home/PresentSelectLayerRows.cpp
)
