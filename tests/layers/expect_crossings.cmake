# Runs the map's check over a tree whose sources cross it in every way the map forbids (and
# include what it allows beside), and expects a failure that names each crossing, and only
# those, as EXPECTED has them.
#   cmake -DCHECK=LayerMap.cmake -DROOT=TREE -DEXPECTED=FILE -P expect_crossings.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that crosses the map:\n${output}")
endif()
string(REGEX MATCHALL "[^\n]+: [^\n]+\n" named "${output}")
string(JOIN "" named ${named})
file(READ ${EXPECTED} expected)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the check named\n${named}instead of\n${expected}")
endif()
