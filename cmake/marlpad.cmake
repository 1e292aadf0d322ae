# Helpers shared by the folders: the toolkit target, plug-in libraries and test programs.

# The toolkit: our stand-in (toolkit/) or a real IUP under MARLPAD_IUP_PREFIX. Both give the
# targets `iup` (core and configuration) and `iup_scintilla` (the editor control, host only).
if(MARLPAD_IUP_PREFIX)
  find_library(MARLPAD_REAL_IUP iup PATHS ${MARLPAD_IUP_PREFIX}/lib REQUIRED NO_DEFAULT_PATH)
  find_library(MARLPAD_REAL_IUP_SCINTILLA iup_scintilla PATHS ${MARLPAD_IUP_PREFIX}/lib REQUIRED
               NO_DEFAULT_PATH)
  # Some installations keep the headers in include/, others in include/iup/.
  find_path(MARLPAD_REAL_IUP_INCLUDE iup.h PATHS ${MARLPAD_IUP_PREFIX}/include
            PATH_SUFFIXES iup REQUIRED NO_DEFAULT_PATH)
  add_library(iup SHARED IMPORTED GLOBAL)
  set_target_properties(iup PROPERTIES IMPORTED_LOCATION ${MARLPAD_REAL_IUP}
                                       INTERFACE_INCLUDE_DIRECTORIES ${MARLPAD_REAL_IUP_INCLUDE})
  add_library(iup_scintilla SHARED IMPORTED GLOBAL)
  set_target_properties(iup_scintilla PROPERTIES IMPORTED_LOCATION ${MARLPAD_REAL_IUP_SCINTILLA}
                                                 INTERFACE_LINK_LIBRARIES iup)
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
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
