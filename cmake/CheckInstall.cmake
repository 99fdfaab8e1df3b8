cmake_minimum_required(VERSION 3.25)

# Installs a build folder into a stage prefix and starts the staged program headless from there: the
# files land where a desktop looks for them, nothing else is shipped, and the program draws level 1
# from the staged assets exactly as the build's own program draws it from the source tree.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROGRAM=... -P cmake/CheckInstall.cmake

set(check ${BUILD_DIR}/install-check)
set(stage ${check}/stage)
set(frames 120)
file(REMOVE_RECURSE ${check})
file(MAKE_DIRECTORY ${check})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(expected
    bin/capshot
    share/capshot/streaming/level1.txt
    share/capshot/streaming/leveldata.txt
    share/capshot/streaming/Localizations/EN.txt
    share/capshot/art/app/icon.svg
    share/capshot/sounds/sounds.json
    share/capshot/config/settings.json
    share/applications/capshot.desktop
    share/icons/hicolor/scalable/apps/capshot.svg)
foreach(size 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/capshot.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${stage}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Every run-time asset of the source tree is staged, and nothing else: no notes, tools or tests.
foreach(folder streaming art sounds)
  file(GLOB_RECURSE source_files RELATIVE ${SOURCE_DIR}/assets/${folder} ${SOURCE_DIR}/assets/${folder}/*)
  list(FILTER source_files EXCLUDE REGEX "\\.md$")
  file(GLOB_RECURSE staged_files RELATIVE ${stage}/share/capshot/${folder} ${stage}/share/capshot/${folder}/*)
  list(SORT source_files)
  list(SORT staged_files)
  if(NOT source_files STREQUAL staged_files)
    message(FATAL_ERROR "share/capshot/${folder} differs from assets/${folder}")
  endif()
endforeach()
file(GLOB_RECURSE everything RELATIVE ${stage} ${stage}/*)
foreach(file IN LISTS everything)
  if(file MATCHES "^bin/" AND NOT file STREQUAL "bin/capshot")
    message(FATAL_ERROR "a program that is not the game is installed: ${file}")
  endif()
  if(file MATCHES "\\.md$")
    message(FATAL_ERROR "a note is installed: ${file}")
  endif()
endforeach()

file(STRINGS ${stage}/share/applications/capshot.desktop entry)
foreach(line "Exec=capshot" "Icon=capshot" "Name=Capshot" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "capshot.desktop lacks ${line}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${stage}/share/applications/capshot.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
  endif()
endif()

# One headless run: the staged program started from the check folder, then the build's own program
# on the source tree; same seed, fresh data folders, so the two frames must match byte for byte.
function(run_headless program name)
  execute_process(COMMAND ${program} --headless --frames ${frames} --screenshot ${check}/${name}.png
                          --data-dir ${check}/data-${name} ${ARGN}
                  WORKING_DIRECTORY ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} exited with ${rc}:\n${out}")
  endif()
  set(run_log "${out}" PARENT_SCOPE)
endfunction()

run_headless(${stage}/bin/capshot staged)
foreach(found "streaming assets ${stage}/share/capshot/streaming" "settings ${stage}/share/capshot/config/settings.json")
  string(FIND "${run_log}" "${found}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the staged program did not use its own assets (${found}):\n${run_log}")
  endif()
endforeach()
# A file the stage lacks is logged as an error naming the folder it was looked for in.
string(REGEX MATCHALL "(^|\n)E [^\n]*${stage}/[^\n]*" missed "${run_log}")
if(missed)
  message(FATAL_ERROR "the staged program missed files of its own:\n${missed}")
endif()
# The build's own program is told where the sources' assets are: its build folder may sit anywhere.
run_headless(${PROGRAM} built --assets ${SOURCE_DIR}/assets/streaming --config ${SOURCE_DIR}/assets/config/settings.json)
file(SHA256 ${check}/staged.png staged_frame)
file(SHA256 ${check}/built.png built_frame)
if(NOT staged_frame STREQUAL built_frame)
  message(FATAL_ERROR "the staged program draws level 1 differently: ${check}/staged.png against ${check}/built.png")
endif()

file(REMOVE_RECURSE ${check})
message(STATUS "install layout good: ${stage}")
