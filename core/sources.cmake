# Sources of core/ in characlock_core.
target_sources(characlock_core PRIVATE
  core/Version.cpp
)
