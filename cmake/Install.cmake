# Install rules and the Debian package.
#
#   <prefix>/bin/capshot
#   <prefix>/share/capshot/{streaming,art,sounds,config}   what the program reads at run time
#   <prefix>/share/applications/capshot.desktop
#   <prefix>/share/icons/hicolor/{48x48,64x64,128x128,256x256,scalable}/apps/capshot.{png,svg}
#
# The program looks for its assets at ../share/capshot from its own folder (src/game/app/AssetLocation.h),
# so these folders are fixed rather than taken from GNUInstallDirs: a changed data folder would leave
# the program unable to find its assets.

set(CAPSHOT_ASSETS_DESTINATION share/capshot)

install(TARGETS capshot RUNTIME DESTINATION bin)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/streaming ${PROJECT_SOURCE_DIR}/assets/art
                  ${PROJECT_SOURCE_DIR}/assets/sounds
        DESTINATION ${CAPSHOT_ASSETS_DESTINATION}
        PATTERN "*.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/assets/config/settings.json DESTINATION ${CAPSHOT_ASSETS_DESTINATION}/config)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/capshot.desktop DESTINATION share/applications)

# The icon: the SVG as drawn, and PNGs rasterised from it for desktops that want fixed sizes.
set(CAPSHOT_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/art/app/icon.svg)
install(FILES ${CAPSHOT_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME capshot.svg)

add_executable(capshot_rasterise_icon ${PROJECT_SOURCE_DIR}/tools/art/rasterise_icon.cpp)
target_link_libraries(capshot_rasterise_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(icon_pngs)
foreach(size 48 64 128 256)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/capshot.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    # A sanitizer build's leak check has no business failing the build on SDL's own allocations.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:capshot_rasterise_icon> ${CAPSHOT_ICON_SVG} ${png} ${size}
    DEPENDS capshot_rasterise_icon ${CAPSHOT_ICON_SVG}
    COMMENT "Rasterising the icon at ${size}x${size}"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(capshot_icons ALL DEPENDS ${icon_pngs})

# A stage install from this build folder, started headless from there (cheap enough for every test run).
if(CAPSHOT_BUILD_TESTS)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DPROGRAM=$<TARGET_FILE:capshot> -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
  set_tests_properties(install_layout PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

# The Debian package: `cpack -G DEB` in the build folder (scripts/package does it on a Release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME capshot)
set(CPACK_PACKAGE_VENDOR Tarvock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CAPSHOT_PACKAGE_MAINTAINER "Tarvock <games@tarvock.co>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${CAPSHOT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CAPSHOT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: pop the lids and fly them through the stars")
set(CPACK_PACKAGE_DESCRIPTION
    "Touch a bottle and its lid pops off and flies while the bottle recoils; a flying lid collects every star it passes through. Collect the stars each level asks for.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The shared libraries' packages come from dpkg-shlibdeps (dpkg-dev); the fonts are opened by path
# at run time, and SDL_mixer and libcurl are opened with the first sound device and the first network
# request, so nothing links them and they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-comfortaa, fonts-dejavu-core, fonts-wqy-microhei, libsdl2-mixer-2.0-0, libcurl4")
include(CPack)
