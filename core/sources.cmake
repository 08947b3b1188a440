# Sources of core/ in characlock_core.
target_sources(characlock_core PRIVATE
  core/Cipher.cpp
  core/Util.cpp
)
target_link_libraries(characlock_core PUBLIC picojson)
