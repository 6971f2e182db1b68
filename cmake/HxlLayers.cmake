# SPDX-License-Identifier: GPL-3.0-or-later
# hxl_forbid_links(<target> <forbidden targets...>)
# Fails the configure step when <target> reaches any of the forbidden targets through its
# link libraries, directly or through another target. The check runs when the whole
# project has been read, so links added later are seen too.
function(hxl_collect_links target out)
  set(seen ${${out}})
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${target} ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      # $<LINK_ONLY:x> and similar wrappers name a target too
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib IN_LIST seen OR NOT TARGET ${lib})
        continue()
      endif()
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        list(APPEND seen ${aliased})
      endif()
      list(APPEND seen ${lib})
      hxl_collect_links(${lib} seen)
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(hxl_check_no_links target)
  set(links "")
  hxl_collect_links(${target} links)
  foreach(forbidden IN LISTS ARGN)
    set(names ${forbidden})
    if(TARGET ${forbidden})
      get_target_property(aliased ${forbidden} ALIASED_TARGET)
      if(aliased)
        list(APPEND names ${aliased})
      endif()
    endif()
    foreach(name IN LISTS names)
      if(name IN_LIST links)
        message(FATAL_ERROR "${target} must not link ${forbidden}: it is reached through its link libraries")
      endif()
    endforeach()
  endforeach()
endfunction()

function(hxl_forbid_links target)
  string(REPLACE ";" "\" \"" forbidden "${ARGN}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL hxl_check_no_links ${target} \"${forbidden}\")")
endfunction()

# hxl_allow_only_qt(<target> <allowed Qt targets...>)
# Like hxl_forbid_links, but the other way round: every Qt6:: target that <target> reaches
# must be one of the allowed ones (Qt6::Platform, Qt's compile settings, comes with every
# module), so that a new Qt module in a layer is a decision made where the layer is
# defined, not a side effect of a link line.
function(hxl_check_only_qt target)
  set(links "")
  hxl_collect_links(${target} links)
  foreach(lib IN LISTS links)
    if(lib MATCHES "^Qt6::" AND NOT lib IN_LIST ARGN AND NOT lib STREQUAL "Qt6::Platform")
      message(FATAL_ERROR "${target} must not link ${lib}: allowed are ${ARGN}")
    endif()
  endforeach()
endfunction()

function(hxl_allow_only_qt target)
  string(REPLACE ";" "\" \"" allowed "${ARGN}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL hxl_check_only_qt ${target} \"${allowed}\")")
endfunction()
