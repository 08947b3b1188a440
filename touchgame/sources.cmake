# Sources of touchgame/ in characlock_core.
target_sources(characlock_core PRIVATE
)
