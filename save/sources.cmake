# Sources of save/ in characlock_core.
target_sources(characlock_core PRIVATE
)
