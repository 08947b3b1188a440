# Sources of ui/ in characlock_core.
target_sources(characlock_core PRIVATE
  ui/BaseExtend.cpp
  ui/DialogLayer.cpp
  ui/DirectorEx.cpp
  ui/EditBoxEx.cpp
  ui/Menu9SpriteEx.cpp
  ui/MenuClone.cpp
  ui/MenuEx.cpp
  ui/MenuExTextures.cpp
  ui/MenuItemSpriteEx.cpp
  ui/MenuToggleEx.cpp
  ui/ModalLayer.cpp
  ui/OptionExtend.cpp
  ui/PageControlLayer.cpp
  ui/PickerLayer.cpp
  ui/Scale9SpriteEx.cpp
  ui/ScrollBar.cpp
  ui/ScrollViewClone.cpp
  ui/ScrollViewCloneTouch.cpp
  ui/ScrollViewEx.cpp
  ui/SituationSelectLayer.cpp
  ui/SpriteEx.cpp
  ui/SubWindowLayer.cpp
  ui/TouchBlock.cpp
  ui/WidgetSampleLayer.cpp
  ui/WindowLayer.cpp
)
