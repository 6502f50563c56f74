# glintor_limited_test_problem(OUT test source...)
# What is wrong with an entry of a test program's time-limit table (tests/CMakeLists.txt):
# empty when test, "Suite.Name", is a TEST or TEST_F of the program's sources. A misspelt entry
# would otherwise match no test, and leave the one it meant on the default limit unsaid.
function(glintor_limited_test_problem out test)
  set(space "[ \t\r\n]*")
  if(NOT test MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$")
    set(${out} "'${test}' is not a test's name, Suite.Name" PARENT_SCOPE)
    return()
  endif()
  # At the start of a line, so that a test named in a comment is none.
  set(declaration "(^|\n)TEST(_F)?\\(${space}${CMAKE_MATCH_1}${space},${space}${CMAKE_MATCH_2}${space}\\)")
  foreach(source IN LISTS ARGN)
    file(READ "${source}" text)
    if(text MATCHES "${declaration}")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "'${test}' names no TEST or TEST_F of the program" PARENT_SCOPE)
endfunction()
