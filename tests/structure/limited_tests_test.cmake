# The check of the test programs' time-limit table (cmake/TestLimits.cmake): an entry must name a
# TEST or TEST_F of its program, however its declaration is laid out, and a misspelt one is
# refused with its name. Run with cmake -P from a scratch directory.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/TestLimits.cmake)

set(source "${CMAKE_CURRENT_BINARY_DIR}/LimitedTestsFixture.cpp")
file(WRITE "${source}" "TEST(ScenesE2ETest, AGamePlayedToItsEnd) {\n}\n\n"
                       "TEST_F(SavesE2ETest,\n       AGameKilledDuringItsLevelEnd) {\n}\n\n"
                       "// TEST(ScenesE2ETest, ACommentedTest)\n"
                       "TEST_P(RowsTest, AParameterisedTest) {\n}\n")

# entry | what the problem says (empty: none)
set(cases
  "ScenesE2ETest.AGamePlayedToItsEnd|"
  "SavesE2ETest.AGameKilledDuringItsLevelEnd|"
  "ScenesE2ETest.AGamePlayedToItsEn|'ScenesE2ETest.AGamePlayedToItsEn' names no TEST or TEST_F of the program"
  "ScenesE2ETest.AGamePlayed|'ScenesE2ETest.AGamePlayed' names no TEST or TEST_F of the program"
  "SavesE2Etest.AGameKilledDuringItsLevelEnd|'SavesE2Etest.AGameKilledDuringItsLevelEnd' names no TEST or TEST_F of the program"
  "ScenesE2ETest.ACommentedTest|'ScenesE2ETest.ACommentedTest' names no TEST or TEST_F of the program"
  "RowsTest.AParameterisedTest|'RowsTest.AParameterisedTest' names no TEST or TEST_F of the program"
  "AGamePlayedToItsEnd|'AGamePlayedToItsEnd' is not a test's name, Suite.Name"
  "Scenes.*|'Scenes.*' is not a test's name, Suite.Name")
set(failed 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} entry)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${case}" ${after} -1 expected)
  glintor_limited_test_problem(problem "${entry}" "${source}")
  if(NOT problem STREQUAL expected)
    message(SEND_ERROR "${entry}: expected \"${expected}\", got \"${problem}\"")
    set(failed 1)
  endif()
endforeach()
file(REMOVE "${source}")
if(failed)
  message(FATAL_ERROR "the limits check misjudged an entry")
endif()
