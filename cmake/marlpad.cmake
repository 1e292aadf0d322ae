# Helpers shared by the folders: the toolkit target, plug-in libraries and test programs.

# The toolkit: our stand-in (toolkit/) or a real IUP under MARLPAD_IUP_PREFIX. Both give the
# targets `iup` (core and configuration) and `iup_scintilla` (the editor control, host only).
# Only the stand-in runs with no display and has the test driver (`iup_driver`):
# MARLPAD_TOOLKIT_STAND_IN tells the folders which of the two they build against.
if(MARLPAD_IUP_PREFIX)
  set(MARLPAD_TOOLKIT_STAND_IN OFF)
  # The prefix is a folder of the building machine: a cross build's find-root rules must not
  # re-root it under the target's system root.
  set(iup_find NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  # Some installations keep the headers in include/, others in include/iup/ or beside the
  # libraries; the libraries in lib/ or at the top.
  find_path(MARLPAD_REAL_IUP_INCLUDE iup.h PATHS ${MARLPAD_IUP_PREFIX}/include
            ${MARLPAD_IUP_PREFIX} PATH_SUFFIXES iup REQUIRED ${iup_find})
  foreach(library iup iup_scintilla)
    string(TOUPPER ${library} var)
    # On Windows this finds the import library (libiup.dll.a, libiup.a or iup.lib).
    find_library(MARLPAD_REAL_${var} ${library} PATHS ${MARLPAD_IUP_PREFIX}/lib
                 ${MARLPAD_IUP_PREFIX} REQUIRED ${iup_find})
    add_library(${library} SHARED IMPORTED GLOBAL)
    if(WIN32)
      # The DLL itself, where its import library is or in bin/.
      find_file(MARLPAD_REAL_${var}_DLL ${library}.dll PATHS ${MARLPAD_IUP_PREFIX}/lib
                ${MARLPAD_IUP_PREFIX}/bin ${MARLPAD_IUP_PREFIX} REQUIRED ${iup_find})
      set_target_properties(${library} PROPERTIES IMPORTED_LOCATION ${MARLPAD_REAL_${var}_DLL}
                                                  IMPORTED_IMPLIB ${MARLPAD_REAL_${var}})
    else()
      set_target_properties(${library} PROPERTIES IMPORTED_LOCATION ${MARLPAD_REAL_${var}})
    endif()
  endforeach()
  set_target_properties(iup PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MARLPAD_REAL_IUP_INCLUDE})
  set_target_properties(iup_scintilla PROPERTIES INTERFACE_LINK_LIBRARIES iup)
else()
  set(MARLPAD_TOOLKIT_STAND_IN ON)
endif()

# marlpad_plugin(name sources...): a module library named exactly `name` in bin/plugins/, with
# hidden symbols (only the entry points are exported) and its own static copy of the frame.
function(marlpad_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${MARLPAD_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE frame iup)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# marlpad_test(name SOURCES files... LIBS targets...): one GoogleTest program, one CTest entry.
function(marlpad_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  # What the tests share (tests/support): file reads, runs of the host, faults on purpose.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
