# SPDX-License-Identifier: GPL-3.0-or-later
# hxl_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI | CORE] [TIMEOUT <s>])
# One executable per test file group, linked against the same libraries as the program.
# GUI tests use the shared main that selects the offscreen platform; CORE tests get an
# event loop without any window system (engine tests).
#
# Every test runs with a home of its own (tests/support/scratch_home.sh): HOME and the XDG
# folders point into a scratch folder made for that run. Tests added with add_test put
# ${HXL_SCRATCH_HOME} before their command.
set(HXL_SCRATCH_HOME ${PROJECT_SOURCE_DIR}/tests/support/scratch_home.sh)

function(hxl_add_test name)
  cmake_parse_arguments(T "GUI;CORE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE hxl_test_gui_main)
  elseif(T_CORE)
    target_link_libraries(${name} PRIVATE hxl_test_core_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The listing of the cases and each case run through it: a home of their own.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${HXL_SCRATCH_HOME})
  # PRE_TEST: discovery happens when ctest runs, so a broken executable fails a test, not the build.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
