# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DFILES="a|b|..." -P check_no_gui_libs.cmake
# Fails when any of the executables records a Qt GUI or Widgets library as needed.
string(REPLACE "|" ";" files "${FILES}")
find_program(READELF readelf REQUIRED)
foreach(f IN LISTS files)
  execute_process(COMMAND ${READELF} -d ${f} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${f}")
  endif()
  if(dyn MATCHES "libQt6(Gui|Widgets|OpenGL)")
    message(FATAL_ERROR "${f} needs a window-system library: ${CMAKE_MATCH_0}")
  endif()
  if(NOT dyn MATCHES "NEEDED")
    message(FATAL_ERROR "${f}: no needed libraries listed; is this a dynamic executable?")
  endif()
endforeach()
message(STATUS "checked ${files}")
