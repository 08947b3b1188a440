# Sources of touchgame/ in characlock_core.
target_sources(characlock_core PRIVATE
  touchgame/SkinshipCommon.cpp
  touchgame/SkinshipManager.cpp
)
