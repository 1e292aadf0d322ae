# Compiles each public header alone, as the first include of a C file, and checks the result
# the real toolkit's headers give: iup.h and iupkey.h stand alone, while iup_config.h and
# iup_scintilla.h include nothing and so fail without iup.h before them. A source that leaves
# out iup.h must fail here as it does against the real toolkit.
# Usage: cmake -DCC=<compiler> -DINCLUDE=<dir> -DWORK=<dir> -P header_alone.cmake
set(cases
    "iup.h|pass"
    "iupkey.h|pass"
    "iup_config.h|fail"
    "iup_scintilla.h|fail")
file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 header)
  list(GET parts 1 expected)
  set(source ${WORK}/alone_${header}.c)
  file(WRITE ${source} "#include \"${header}\"\nint header_alone_check;\n")
  execute_process(COMMAND ${CC} -fsyntax-only -I${INCLUDE} ${source}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    string(APPEND failures "${header} alone should compile:\n${err}\n")
  elseif(expected STREQUAL "fail")
    if(rc EQUAL 0)
      string(APPEND failures "${header} alone compiled; it must need iup.h first\n")
    elseif(NOT err MATCHES "Ihandle|IUP_EXPORT")
      # Failing for another reason (a missing file, say) would hide the rule.
      string(APPEND failures "${header} alone failed, but not for want of iup.h:\n${err}\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
