# Installation and packaging of the toolkit.
#
# cmake --install puts, under the prefix:
#   lib/libquarvmake.so.0.1.0 (+ .so.0, .so)   bin/quarvmake.dll, lib/libquarvmake.dll.a on Windows
#   lib/libquarvdec.so.0.1.0 (+ .so.0, .so)    bin/quarvdec.dll, lib/libquarvdec.dll.a
#   include/quarvmake.h, include/quarvdec.h
#   lib/pkgconfig/quarvmake.pc, quarvdec.pc     (relocatable: paths from the .pc file's own place)
#   lib/cmake/quarvmake/, lib/cmake/quarvdec/   find_package(... CONFIG) packages
#   bin/quarv, quarvmix, qvxdec, qvxinfo
#   share/man/man1/quarv.1 ...                  (native builds)
# Components: libraries, development, tools, manuals.
#
# Windows builds also assemble the zip-ready folder OzmVideoTools/ in the build
# directory (target quarv_windows_folder, part of every build) and its zip
# (target quarv_windows_zip).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_subdirectory(${PROJECT_SOURCE_DIR}/doc ${PROJECT_BINARY_DIR}/doc)

set(QUARV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake)
set(QUARV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The .pc files name their prefix relative to their own folder, so a prefix
# given only at install time (cmake --install --prefix) or a moved tree
# still resolves. An absolute libdir or includedir stays as given.
function(quarv_pkgconfig_paths)
  if(IS_ABSOLUTE "${QUARV_PKGCONFIG_DIR}")
    set(QUARV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH _up "/root/${QUARV_PKGCONFIG_DIR}" "/root")
    string(REGEX REPLACE "/$" "" _up "${_up}")
    set(QUARV_PC_PREFIX "\${pcfiledir}/${_up}" PARENT_SCOPE)
  endif()
  foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
      set(QUARV_PC_${kind} "${CMAKE_INSTALL_${kind}}" PARENT_SCOPE)
    else()
      set(QUARV_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
quarv_pkgconfig_paths()

# quarv_install_library(package target header): the library, its header, its
# exported CMake targets (package::package), package version and .pc file.
function(quarv_install_library package target header)
  install(TARGETS ${target} EXPORT ${package}Targets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT libraries
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
  install(EXPORT ${package}Targets NAMESPACE ${package}:: DESTINATION ${QUARV_CMAKE_PACKAGE_DIR}/${package}
    COMPONENT development)

  set(QUARV_PACKAGE ${package})
  set(_dir ${PROJECT_BINARY_DIR}/package/${package})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuarvPackageConfig.cmake.in
    ${_dir}/${package}Config.cmake INSTALL_DESTINATION ${QUARV_CMAKE_PACKAGE_DIR}/${package})
  # Version 0.x promises nothing across minor versions; SameMinorVersion
  # keeps a 0.1 program from picking up a 0.2 library.
  write_basic_package_version_file(${_dir}/${package}ConfigVersion.cmake COMPATIBILITY SameMinorVersion)
  install(FILES ${_dir}/${package}Config.cmake ${_dir}/${package}ConfigVersion.cmake
    DESTINATION ${QUARV_CMAKE_PACKAGE_DIR}/${package} COMPONENT development)

  configure_file(${PROJECT_SOURCE_DIR}/cmake/${package}.pc.in ${_dir}/${package}.pc @ONLY)
  install(FILES ${_dir}/${package}.pc DESTINATION ${QUARV_PKGCONFIG_DIR} COMPONENT development)
endfunction()

# The import library of quarvmake.dll. The linker's own, made from the .def,
# names each function by its export name (_QuarvMake@52), one underscore
# more than a caller's reference to the __stdcall function (_QuarvMake@52 is
# QuarvMake@52 at C level), so no program could link with it. dlltool builds
# one from the same .def in which each C-level name imports the decorated
# export name. quarvmake::quarvmake is the name to link in this build too.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(QUARV_DEF ${PROJECT_SOURCE_DIR}/encoder/api/quarvmake.def)
  else()
    set(QUARV_DEF ${PROJECT_SOURCE_DIR}/encoder/api/quarvmake64.def)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUARV_DEF})
  file(STRINGS ${QUARV_DEF} _exports REGEX "^[ \t]+[^ \t;]")
  set(_imports "LIBRARY quarvmake.dll\nEXPORTS\n")
  foreach(_line ${_exports})
    if(_line MATCHES "^[ \t]*([^ \t=]+)[ \t]*=[ \t]*([^ \t]+)")
      string(APPEND _imports "  ${CMAKE_MATCH_2} == ${CMAKE_MATCH_1}\n")
    elseif(_line MATCHES "^[ \t]*([^ \t]+)")
      string(APPEND _imports "  ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  set(_imports_def ${PROJECT_BINARY_DIR}/package/quarvmake-imports.def)
  file(WRITE ${_imports_def}.new "${_imports}")
  configure_file(${_imports_def}.new ${_imports_def} COPYONLY)

  if(NOT CMAKE_DLLTOOL)
    string(REGEX REPLACE "gcc(\\.exe)?$" "dlltool" _dlltool_name "${CMAKE_C_COMPILER}")
    find_program(CMAKE_DLLTOOL NAMES ${_dlltool_name} dlltool REQUIRED)
  endif()
  set(QUARV_IMPORT_LIBRARY ${PROJECT_BINARY_DIR}/package/lib/libquarvmake.dll.a)
  add_custom_command(OUTPUT ${QUARV_IMPORT_LIBRARY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package/lib
    COMMAND ${CMAKE_DLLTOOL} -d ${_imports_def} -D quarvmake.dll -l ${QUARV_IMPORT_LIBRARY}
    DEPENDS ${_imports_def}
    COMMENT "Import library libquarvmake.dll.a" VERBATIM)
  add_custom_target(quarvmake_import_library ALL DEPENDS ${QUARV_IMPORT_LIBRARY})
  add_library(quarvmake_linkable INTERFACE)
  target_include_directories(quarvmake_linkable INTERFACE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(quarvmake_linkable INTERFACE ${QUARV_IMPORT_LIBRARY})
  add_dependencies(quarvmake_linkable quarvmake quarvmake_import_library)
  add_library(quarvmake::quarvmake ALIAS quarvmake_linkable)
else()
  add_library(quarvmake::quarvmake ALIAS quarvmake)
endif()

quarv_install_library(quarvmake quarvmake ${PROJECT_SOURCE_DIR}/include/quarvmake.h)
if(WIN32)
  # Replaces the linker's import library installed just before.
  install(FILES ${QUARV_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()
if(TARGET quarvdec_shared)
  quarv_install_library(quarvdec quarvdec_shared ${PROJECT_SOURCE_DIR}/include/quarvdec.h)
endif()

set(QUARV_INSTALLED_TOOLS "")
foreach(tool quarv quarvmix qvxdec qvxinfo qvxplay ozm2exe qvxconv)
  if(TARGET ${tool})
    list(APPEND QUARV_INSTALLED_TOOLS ${tool})
  endif()
endforeach()
install(TARGETS ${QUARV_INSTALLED_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
if(QUARV_MANUAL_PAGES)
  install(FILES ${QUARV_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manuals)
endif()

if(NOT WIN32)
  return()
endif()

# The Windows folder: the shell starts its tools from its own folder under the
# names Quarv.EXE, QuarvMix.EXE, QuarvPlay.exe, OZM2EXE.EXE, OzmBatch.EXE, OzmSIw.EXE,
# OzmInfo.EXE, QuarvConv.EXE and OzmAna.EXE, so they are copied under those names.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QUARV_WINDOWS_ARCH win32)
else()
  set(QUARV_WINDOWS_ARCH win64)
endif()
set(QUARV_WINDOWS_FOLDER ${PROJECT_BINARY_DIR}/OzmVideoTools)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-readme.txt.in ${PROJECT_BINARY_DIR}/package/readme.txt @ONLY
  NEWLINE_STYLE CRLF)

set(_copy ${CMAKE_COMMAND} -E copy_if_different)
set(_folder_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARV_WINDOWS_FOLDER}/sdk/include ${QUARV_WINDOWS_FOLDER}/sdk/lib
          ${QUARV_WINDOWS_FOLDER}/sdk/examples
  COMMAND ${_copy} ${PROJECT_BINARY_DIR}/package/readme.txt ${QUARV_WINDOWS_FOLDER}/readme.txt
  COMMAND ${_copy} $<TARGET_FILE:quarvmake> ${QUARV_WINDOWS_FOLDER}/
  COMMAND ${_copy} ${QUARV_IMPORT_LIBRARY} ${QUARV_WINDOWS_FOLDER}/sdk/lib/
  COMMAND ${_copy} ${QUARV_DEF} ${QUARV_WINDOWS_FOLDER}/sdk/quarvmake.def
  COMMAND ${_copy} ${PROJECT_SOURCE_DIR}/include/quarvmake.h ${PROJECT_SOURCE_DIR}/include/quarvdec.h
          ${QUARV_WINDOWS_FOLDER}/sdk/include/
  COMMAND ${_copy} ${PROJECT_SOURCE_DIR}/examples/encode_frames.c ${PROJECT_SOURCE_DIR}/examples/decode_to_y4m.c
          ${QUARV_WINDOWS_FOLDER}/sdk/examples/)
set(_folder_targets quarvmake quarvmake_import_library)
if(TARGET quarvdec_shared)
  list(APPEND _folder_commands
    COMMAND ${_copy} $<TARGET_FILE:quarvdec_shared> ${QUARV_WINDOWS_FOLDER}/
    COMMAND ${_copy} $<TARGET_LINKER_FILE:quarvdec_shared> ${QUARV_WINDOWS_FOLDER}/sdk/lib/)
  list(APPEND _folder_targets quarvdec_shared)
endif()
foreach(entry ozmvideo:ozmvideo.exe quarv:Quarv.EXE quarvmix:QuarvMix.EXE quarvplay_win32:QuarvPlay.exe
              ozm2exe:OZM2EXE.EXE qvxdec:qvxdec.exe qvxinfo:qvxinfo.exe ozmbatch:OzmBatch.EXE
              ozmsiw:OzmSIw.EXE ozminfo:OzmInfo.EXE qvxconv:QuarvConv.EXE ozmana:OzmAna.EXE)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 _target)
  list(GET entry 1 _name)
  if(TARGET ${_target})
    list(APPEND _folder_commands COMMAND ${_copy} $<TARGET_FILE:${_target}> ${QUARV_WINDOWS_FOLDER}/${_name})
    list(APPEND _folder_targets ${_target})
  endif()
endforeach()
add_custom_target(quarv_windows_folder ALL ${_folder_commands}
  COMMENT "Windows folder ${QUARV_WINDOWS_FOLDER}" VERBATIM)
add_dependencies(quarv_windows_folder ${_folder_targets})

add_custom_target(quarv_windows_zip
  COMMAND ${CMAKE_COMMAND} -E tar cf OzmVideoTools-${PROJECT_VERSION}-${QUARV_WINDOWS_ARCH}.zip --format=zip
          OzmVideoTools
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "OzmVideoTools-${PROJECT_VERSION}-${QUARV_WINDOWS_ARCH}.zip" VERBATIM)
add_dependencies(quarv_windows_zip quarv_windows_folder)
