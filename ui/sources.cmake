# Sources of ui/ in characlock_core.
target_sources(characlock_core PRIVATE
)
