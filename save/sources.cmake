# Sources of save/ in characlock_core.
target_sources(characlock_core PRIVATE
  save/SaveFileUtil.cpp
  save/SaveManager.cpp
  save/SaveManagerInit.cpp
  save/SVBase.cpp
  save/SVCostume.cpp
  save/SVFirstFlag.cpp
  save/SVGame.cpp
  save/SVLoginBonus.cpp
  save/SVNewFlag.cpp
  save/SVOption.cpp
  save/SVSituation.cpp
)
