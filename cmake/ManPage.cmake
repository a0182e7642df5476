# Makes a program's manual page with help2man from its own --help and --version, so that the
# two always say the same:
#   cmake -DHELP2MAN=help2man -DPROGRAM=path/to/bounce -DINCLUDE=bounce.h2m
#         -DCHANGELOG=cmake/package/changelog -DOUTPUT=bounce.1.in -P ManPage.cmake
# The page's date is the latest release's in the changelog. The help's sections of keys
# become the page's KEYS section and its "Exit status:" the EXIT STATUS section. The README's
# place is left as @README@, for the install to fill in with the real prefix.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()
string(REGEX MATCH "^[^\n]*\n([^\n]*)\n" first_lines "${help}")
set(summary "${CMAKE_MATCH_1}")  # the line after "Usage: ..."

file(STRINGS ${CHANGELOG} trailer REGEX "^ -- .*>  ")
list(GET trailer 0 trailer)
string(REGEX REPLACE "^ -- .*>  " "" released "${trailer}")
execute_process(COMMAND date -u -d "${released}" +%s OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the changelog's date '${released}' cannot be read")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} LC_ALL=C.UTF-8
                        ${HELP2MAN} --no-info --section=1 "--manual=User Commands"
                        "--name=${summary}" --include=${INCLUDE} ${PROGRAM}
                OUTPUT_VARIABLE page ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}: ${errors}")
endif()

# The keys and the exit status are sections of their own, as readers of manual pages look
# for them there.
string(REGEX REPLACE "\n\\.SS \"(Keys of the program):\"\n" "\n.SH KEYS\n.SS \"\\1\"\n" page
                     "${page}")
string(REPLACE "\n.SS \"Exit status:\"\n" "\n.SH \"EXIT STATUS\"\n" page "${page}")
string(REGEX REPLACE "\n\\.SS \"([^\"]*):\"\n" "\n.SS \"\\1\"\n" page "${page}")
string(REGEX REPLACE "\n\\.SS \"([^\"]*):\"\n" "\n.SS \"\\1\"\n" page "${page}")
string(REPLACE "developers.\nLicense" "developers.\n.br\nLicense" page "${page}")
foreach(section KEYS "\"EXIT STATUS\"")
  string(FIND "${page}" "\n.SH ${section}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the manual page of ${PROGRAM} has no ${section} section")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${page}")
