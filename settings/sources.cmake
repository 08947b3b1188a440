# Sources of settings/ in characlock_core.
target_sources(characlock_core PRIVATE
  settings/BirthdayLayer.cpp
)
