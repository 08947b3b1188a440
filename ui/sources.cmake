# Sources of ui/ in characlock_core.
target_sources(characlock_core PRIVATE
  ui/BaseExtend.cpp
  ui/MenuClone.cpp
  ui/MenuEx.cpp
  ui/MenuItemSpriteEx.cpp
  ui/OptionExtend.cpp
  ui/SpriteEx.cpp
)
