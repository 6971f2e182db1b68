# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout and the Debian package.
#
# The programs sit together in one program directory, where the desktop program looks for
# its companions (GetModuleDirectory follows /proc/self/exe, so it ends there even when
# started through a link). bin/ holds relative symbolic links to them under lower-case
# launcher names. Desktop entries, metainfo, icons, file types and docs go under share/,
# the udev rule under lib/udev/rules.d, the systemd user units under lib/systemd/user. `cpack` (scripts/package.sh) makes the .deb.
include(GNUInstallDirs)

# Not CMAKE_INSTALL_LIBDIR: for a /usr prefix on Debian that is lib/<multiarch>, and these
# are programs, not libraries.
set(HXL_INSTALL_PROGRAMDIR lib/hxl30 CACHE STRING "Program directory, relative to the install prefix")
set(HXL_INSTALL_UDEVRULESDIR lib/udev/rules.d CACHE STRING "udev rules directory, relative to the install prefix")
set(HXL_INSTALL_SYSTEMDUSERDIR lib/systemd/user CACHE STRING "systemd user unit directory, relative to the install prefix")

set(hxl_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(hxl_generated ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${hxl_generated})

# --- the changelog: its newest entry must be this version; it gives the release date and
# the maintainer, so neither is written down twice.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${hxl_packaging}/changelog)
file(STRINGS ${hxl_packaging}/changelog hxl_changelog)
list(GET hxl_changelog 0 hxl_changelog_head)
if(NOT hxl_changelog_head MATCHES "^hxl30 \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line is not 'hxl30 (<version>) ...'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is ${CMAKE_MATCH_1}, the project is "
                      "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
foreach(line IN LISTS hxl_changelog)
  if(line MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(HXL_MAINTAINER "${CMAKE_MATCH_1}")
    set(hxl_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND hxl_months ${CMAKE_MATCH_3} hxl_month)
    math(EXPR hxl_month "${hxl_month} + 1")
    string(LENGTH "${hxl_month}" hxl_len)
    if(hxl_len EQUAL 1)
      set(hxl_month "0${hxl_month}")
    endif()
    set(hxl_day "${CMAKE_MATCH_2}")
    string(LENGTH "${hxl_day}" hxl_len)
    if(hxl_len EQUAL 1)
      set(hxl_day "0${hxl_day}")
    endif()
    set(HXL_RELEASE_DATE "${CMAKE_MATCH_4}-${hxl_month}-${hxl_day}")
    break()
  endif()
endforeach()
if(NOT HXL_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: no ' -- name <mail>  date' line in the newest entry")
endif()

# Debian keeps changelogs compressed; -n keeps the result the same each time.
function(hxl_gzip source output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
endfunction()

# --- programs: name in the program directory, launcher name in bin/
set(hxl_programs hxl30 ChartDesk EventLens hxl30-emulator)
set(hxl_launchers hxl30 hxl30-chartdesk hxl30-eventlens hxl30-emulator)
if(TARGET hxl30-cli)
  list(APPEND hxl_programs hxl30-cli)
  list(APPEND hxl_launchers hxl30-cli)
endif()
install(TARGETS ${hxl_programs} RUNTIME DESTINATION ${HXL_INSTALL_PROGRAMDIR})

# The links are made here and installed as links (install keeps a symbolic link as one);
# relative, so that they hold under any prefix and inside the package.
set(hxl_links ${hxl_generated}/bin)
file(REMOVE_RECURSE ${hxl_links})
file(MAKE_DIRECTORY ${hxl_links})
file(RELATIVE_PATH hxl_bin_to_programs /p/${CMAKE_INSTALL_BINDIR} /p/${HXL_INSTALL_PROGRAMDIR})
foreach(program launcher IN ZIP_LISTS hxl_programs hxl_launchers)
  file(CREATE_LINK ${hxl_bin_to_programs}/${program} ${hxl_links}/${launcher} SYMBOLIC)
  install(FILES ${hxl_links}/${launcher} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# --- desktop integration
set(hxl_apps org.olvane.hxl30 org.olvane.hxl30.ChartDesk org.olvane.hxl30.EventLens)
foreach(app IN LISTS hxl_apps)
  install(FILES ${hxl_packaging}/${app}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${hxl_packaging}/icons/${app}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
set(hxl_icon_sizes 16 22 24 32 48 64 128 256)
foreach(size IN LISTS hxl_icon_sizes)
  foreach(app IN LISTS hxl_apps)
    install(FILES ${hxl_packaging}/icons/${size}/${app}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
# A data file shows the icon of the viewer that opens it.
set(hxl_file_types ovs ugd)
set(hxl_file_viewers org.olvane.hxl30.ChartDesk org.olvane.hxl30.EventLens)
foreach(type app IN ZIP_LISTS hxl_file_types hxl_file_viewers)
  install(FILES ${hxl_packaging}/icons/${app}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
          RENAME application-x-hxl30-${type}.svg)
  foreach(size IN LISTS hxl_icon_sizes)
    install(FILES ${hxl_packaging}/icons/${size}/${app}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
            RENAME application-x-hxl30-${type}.png)
  endforeach()
endforeach()
install(FILES ${hxl_packaging}/hxl30-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME hxl30.xml)

set(HXL_METAINFO_BINARIES "")
foreach(launcher IN LISTS hxl_launchers)
  if(NOT launcher STREQUAL "hxl30-emulator")
    string(APPEND HXL_METAINFO_BINARIES "    <binary>${launcher}</binary>\n")
  endif()
endforeach()
configure_file(${hxl_packaging}/org.olvane.hxl30.metainfo.xml.in ${hxl_generated}/org.olvane.hxl30.metainfo.xml @ONLY)
install(FILES ${hxl_generated}/org.olvane.hxl30.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- the USB logger for the user at the seat
install(FILES ${hxl_packaging}/60-hxl30.rules DESTINATION ${HXL_INSTALL_UDEVRULESDIR})

# --- the user's scheduled and plug-in collections (systemd user units)
install(FILES ${hxl_packaging}/systemd/hxl30-collect.service ${hxl_packaging}/systemd/hxl30-collect.timer
              ${hxl_packaging}/systemd/hxl30-collect-plugged.service ${hxl_packaging}/systemd/hxl30-logger-plugged.target
        DESTINATION ${HXL_INSTALL_SYSTEMDUSERDIR})

# --- docs, the command-line tool's man page and completion when it brings them
file(GLOB hxl_docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${hxl_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# A native package (no Debian revision): its one changelog is changelog.gz.
hxl_gzip(${hxl_packaging}/changelog ${hxl_generated}/changelog.gz)
install(FILES ${hxl_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence as Debian reads it (machine-readable; the GPL's text is in common-licenses).
install(FILES ${hxl_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- manual pages of the window programs and the emulator, one source each in docs/man,
# named after their launchers in bin/
file(GLOB hxl_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
file(MAKE_DIRECTORY ${hxl_generated}/man)
foreach(page IN LISTS hxl_man_pages)
  get_filename_component(name ${page} NAME)
  configure_file(${page} ${hxl_generated}/man/${name} @ONLY)
  hxl_gzip(${hxl_generated}/man/${name} ${hxl_generated}/man/${name}.gz)
  install(FILES ${hxl_generated}/man/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The command-line tool's manual page and completion: made by its build
# (HXL_CLI_MAN_PAGE, HXL_CLI_COMPLETION) or written in docs/.
if(TARGET hxl30-cli)
  set(hxl_cli_man "${HXL_CLI_MAN_PAGE}")
  if(NOT hxl_cli_man AND EXISTS ${PROJECT_SOURCE_DIR}/docs/hxl30-cli.1)
    set(hxl_cli_man ${PROJECT_SOURCE_DIR}/docs/hxl30-cli.1)
  endif()
  set(hxl_cli_completion "${HXL_CLI_COMPLETION}")
  if(NOT hxl_cli_completion AND EXISTS ${PROJECT_SOURCE_DIR}/docs/hxl30-cli.bash-completion)
    set(hxl_cli_completion ${PROJECT_SOURCE_DIR}/docs/hxl30-cli.bash-completion)
  endif()
  if(hxl_cli_man)
    # compressed when it is made, since the page itself may be made by the build
    add_custom_command(OUTPUT ${hxl_generated}/hxl30-cli.1.gz
      COMMAND gzip -9nc ${hxl_cli_man} > ${hxl_generated}/hxl30-cli.1.gz
      DEPENDS ${hxl_cli_man}
      VERBATIM)
    add_custom_target(hxl30_cli_man_gz ALL DEPENDS ${hxl_generated}/hxl30-cli.1.gz)
    install(FILES ${hxl_generated}/hxl30-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(hxl_cli_completion)
    install(FILES ${hxl_cli_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME hxl30-cli)
  endif()
endif()

# --- the Debian package: hxl30_<version>_<arch>.deb in <build>/package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hxl30)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Olvane)
set(CPACK_PACKAGE_CONTACT "${HXL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program for the HXL-30M and HXL-30 data loggers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sets up the single-input data loggers HXL-30M and HXL-30 over a serial port\n"
  "or USB, starts and stops recordings and downloads the recorded data. The\n"
  "graph viewer ChartDesk shows voltage/pulse recordings (.ovs), the event viewer\n"
  "EventLens event recordings (.ugd).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the programs' needed libraries, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The archive's Qt SQL drivers are plugins, which dpkg-shlibdeps does not see: SQLite is
# the default archive, PostgreSQL a lab's choice.
# The workbook library is loaded when a workbook is first written, so it is named here too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libxlsxwriter4")
# Help pages and data files open in the desktop's programs.
# Qt's own dialogs in German and Japanese; a font for the Japanese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libqt6sql6-psql, qt6-translations-l10n, fonts-noto-cjk")
include(CPack)
