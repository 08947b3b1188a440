# Sources of core/ in characlock_core.
target_sources(characlock_core PRIVATE
  core/AppNativeAlarm.cpp
  core/AppNativeFIR.cpp
  core/AppNativePlatform.cpp
  core/AppNativeSound.cpp
  core/Cipher.cpp
  core/FirebaseSender.cpp
  core/Util.cpp
)
target_link_libraries(characlock_core PUBLIC picojson)
