# Fails the build when a file of one game folder includes a folder that lies above it (or beside
# it without being named). Run by game/CMakeLists.txt for every folder; see docs/architecture.md.
#   FOLDER   the folder checked, e.g. game/play
#   ALLOWED  the game folders it may include, ','-separated (itself always)
#   STAMP    file touched when the check passes
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(GLOB_RECURSE files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
get_filename_component(self "${FOLDER}" NAME)
set(failures "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^#include \"game/[a-z]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"game/([a-z]+)/.*" "\\1" dep "${line}")
    if(NOT dep STREQUAL self AND NOT dep IN_LIST ALLOWED)
      string(APPEND failures "  ${f}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "game/${self} may include only game/${self} and game/{${ALLOWED}}:\n${failures}")
endif()
file(TOUCH "${STAMP}")
