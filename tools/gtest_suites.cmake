# Writes OUT: one ctest test per GoogleTest suite of TEST_EXECUTABLE, each running that
# suite's tests in one process. Run after every link of the test program.
#   cmake -D TEST_EXECUTABLE=... -D OUT=... -D WORKING_DIRECTORY=... [-D LONG_SUITES=A;B]
#         -P gtest_suites.cmake
# LONG_SUITES are started first (ctest has no timings on a fresh clone).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with its dot (a typed or
  # parameterised suite adds a comment after it); its tests follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
      " ENVIRONMENT [=[SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy]=] LABELS suite)\n")
    if(suite IN_LIST LONG_SUITES)
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES COST 100)\n")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
