# Sources of alarm/ in characlock_core.
target_sources(characlock_core PRIVATE
  alarm/AlarmCommon.cpp
)
