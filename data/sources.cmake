# Sources of data/ in characlock_core.
target_sources(characlock_core PRIVATE
  data/JsonDataConversion.cpp
  data/JsonTableManager.cpp
)
