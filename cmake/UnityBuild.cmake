# CI builds with CMAKE_UNITY_BUILD (several sources compiled as one, far less CPU on two cores). These
# sources keep file-local helpers under the same names as a neighbour's and are compiled alone.
set(capshot_unity_alone
  bench/Physics_bench.cpp
  src/engine/audio/AudioSystem.cpp
  src/engine/physics/PhysicsWorld2D.cpp
  src/engine/physics/Rigidbody2D.cpp
  src/engine/store/PrivateFile.cpp
  src/game/app/WindowIcon.cpp
  src/game/audio/SoundSystem.cpp
  src/game/i18n/LocalizationFonts.cpp
  src/game/menus/UIManager.cpp
  src/game/play/HomeScreenManager.cpp
  src/game/progress/CurrencySettings.cpp
  src/game/screens/PlayScreen.cpp
  src/game/screens/ShellPanels.cpp
  src/game/services/GameInfo.cpp
  src/game/services/RemoteConfig.cpp
  src/game/services/TrackingManager.cpp
  src/platform/ads/DesktopAdMediation.cpp
  src/platform/device/DesktopDeviceFacts.cpp
  src/platform/device/DeviceFacts.cpp
  src/platform/links/Links.cpp
  src/platform/social/DesktopSocialAnalytics.cpp
  src/platform/social/SocialAnalytics.cpp
  tests/engine/json/RecordText_test.cpp
  tests/game/core/Utils_test.cpp
  tests/game/objects/ForceController_test.cpp
  tests/game/services/GameInfo_test.cpp
  tests/tools/backend/BackendExecutable_test.cpp
  tools/backend/DocumentLibrary.cpp)

set(capshot_target_dirs ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src/game ${PROJECT_SOURCE_DIR}/tools
    ${PROJECT_SOURCE_DIR}/tools/backend ${PROJECT_SOURCE_DIR}/tools/configgen ${PROJECT_SOURCE_DIR}/tools/demo
    ${PROJECT_SOURCE_DIR}/tools/gallery ${PROJECT_SOURCE_DIR}/tools/levelcheck)
if(CAPSHOT_BUILD_TESTS)
  list(APPEND capshot_target_dirs ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/fuzz)
endif()
if(CAPSHOT_BUILD_BENCH)
  list(APPEND capshot_target_dirs ${PROJECT_SOURCE_DIR}/bench)
endif()
foreach(file IN LISTS capshot_unity_alone)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${capshot_target_dirs}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
