# Sources of ui/ in characlock_core.
target_sources(characlock_core PRIVATE
  ui/BaseExtend.cpp
  ui/ControlSliderEx.cpp
  ui/EditBoxEx.cpp
  ui/Menu9SpriteEx.cpp
  ui/MenuClone.cpp
  ui/MenuEx.cpp
  ui/MenuExTextures.cpp
  ui/MenuItemSpriteEx.cpp
  ui/MenuToggleEx.cpp
  ui/OptionExtend.cpp
  ui/Scale9SpriteEx.cpp
  ui/SpriteEx.cpp
  ui/TabEx.cpp
  ui/WebViewEx.cpp
  ui/WidgetSampleLayer.cpp
)
