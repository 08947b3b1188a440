# Sources of core/ in characlock_core.
target_sources(characlock_core PRIVATE
  core/AppNativeAlarm.cpp
  core/AppNativeDownload.cpp
  core/AppNativeFIR.cpp
  core/AppNativePlatform.cpp
  core/AppNativeSound.cpp
  core/AppTrace.cpp
  core/CharaclockApplication.cpp
  core/Cipher.cpp
  core/DownloadManager.cpp
  core/FirstScene.cpp
  core/FirebaseManager.cpp
  core/FirebaseSender.cpp
  core/NTPManager.cpp
  core/PurchaseManager.cpp
  core/SSPlatformHooks.cpp
  core/SoundManager.cpp
  core/Util.cpp
  core/UtilFile.cpp
  core/UtilSearch.cpp
  core/UtilSearchChara.cpp
  core/ZipEntryReader.cpp
  core/ZipReader.cpp
)
target_link_libraries(characlock_core PUBLIC picojson PkgConfig::MINIZIP ZLIB::ZLIB)
