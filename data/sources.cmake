# Sources of data/ in characlock_core.
target_sources(characlock_core PRIVATE
  data/DataManager.cpp
  data/DataManagerCostume.cpp
  data/DataManagerDays.cpp
  data/DataManagerDisplay.cpp
  data/DataManagerEvents.cpp
  data/DataManagerSituation.cpp
  data/EventManager.cpp
  data/JsonDataConversion.cpp
  data/JsonTableManager.cpp
  data/LoginBonusManager.cpp
)
