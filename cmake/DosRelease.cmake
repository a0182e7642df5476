# The DOS release as a board's file area carries it: BBSINTRO.ZIP with both executables, the
# file list's FILE_ID.DIZ (at most 10 lines of 45 columns), README.TXT (80 columns), the
# licence and a DOSBox configuration that shows the picture at 4:3 and at a measured speed.
# The texts are written in platform/dos/release as UTF-8 and become code page 437 with CR LF
# (cmake/dos_text.sh). The archive is made by Info-ZIP's zip as PKZIP made them, with no
# extra fields (-X: no Unix times, owners or permissions) and every file dated as the latest
# release in the changelog, so that the same sources give the same bytes.
if(NOT TARGET bounce_dos OR NOT TARGET vector_dos)
  return()
endif()
find_program(INTROS_ZIP zip)
if(NOT INTROS_ZIP)
  message(STATUS "zip not found: no DOS release archive (scripts/install-deps.sh installs it)")
  return()
endif()

set(release_sources ${PROJECT_SOURCE_DIR}/platform/dos/release)
set(release_dir ${CMAKE_BINARY_DIR}/dos-release)
set(stage ${release_dir}/files)
set(INTROS_DOS_RELEASE ${release_dir}/BBSINTRO.ZIP)
set(text_tool ${PROJECT_SOURCE_DIR}/cmake/dos_text.sh)

# name in the archive, source, columns, lines (0: any number)
set(texts "FILE_ID.DIZ|${release_sources}/FILE_ID.DIZ|45|10"
          "README.TXT|${release_sources}/README.TXT|80|0"
          "DOSBOX.CFG|${release_sources}/DOSBOX.CFG|80|0" "LICENSE.TXT|${PROJECT_SOURCE_DIR}/LICENSE|80|0")
set(staged)
foreach(entry IN LISTS texts)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(GET entry 2 columns)
  list(GET entry 3 lines)
  add_custom_command(OUTPUT ${stage}/${name}
                     COMMAND ${text_tool} ${source} ${stage}/${name} ${PROJECT_VERSION} ${columns} ${lines}
                     DEPENDS ${source} ${text_tool}
                     COMMENT "${name} of the DOS release" VERBATIM)
  list(APPEND staged ${stage}/${name})
endforeach()
foreach(program bounce vector)
  get_target_property(exe ${program}_dos DOS_EXECUTABLE)
  get_filename_component(name ${exe} NAME)
  add_custom_command(OUTPUT ${stage}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${exe} ${stage}/${name}
                     DEPENDS ${program}_dos ${exe} VERBATIM)
  list(APPEND staged ${stage}/${name})
endforeach()

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/package/changelog trailer REGEX "^ -- .*>  ")
list(GET trailer 0 trailer)
string(REGEX REPLACE "^ -- .*>  " "" released "${trailer}")
# The archive's order: what a viewer lists first.
set(members FILE_ID.DIZ README.TXT BOUNCE.EXE VECTOR.EXE DOSBOX.CFG LICENSE.TXT)
add_custom_command(
  OUTPUT ${INTROS_DOS_RELEASE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${INTROS_DOS_RELEASE}
  COMMAND touch -d "${released}" ${members}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${INTROS_ZIP} -X -D -q ${INTROS_DOS_RELEASE} ${members}
  DEPENDS ${staged} ${PROJECT_SOURCE_DIR}/cmake/package/changelog
  WORKING_DIRECTORY ${stage}
  COMMENT "The DOS release, BBSINTRO.ZIP" VERBATIM)
add_custom_target(dos_release ALL DEPENDS ${INTROS_DOS_RELEASE})
