# freestanding_check(NAME FROM program_library INCLUDES dir ...)
# Compiles every source of `program_library` (its generated assets included) once more as a
# freestanding target sees it: no exceptions, no RTTI and no header but those under the given
# folders, so that program code that reaches for the standard library (<cmath>, <cstdint>,
# ...) fails the build. The objects are never linked, so they are neither optimised nor given
# debug information (the programs' own build warns of what only the optimiser sees).
set(FREESTANDING_FLAGS -ffreestanding -fno-exceptions -fno-rtti -nostdinc -nostdinc++)

function(freestanding_check name)
  cmake_parse_arguments(CHECK "" "FROM" "INCLUDES" ${ARGN})
  get_target_property(sources ${CHECK_FROM} SOURCES)
  get_target_property(source_dir ${CHECK_FROM} SOURCE_DIR)
  set(absolute_sources)
  foreach(source ${sources})
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND absolute_sources "${source}")
  endforeach()
  add_library(${name} OBJECT ${absolute_sources})
  # The generated sources are made by the program library's rules.
  add_dependencies(${name} ${CHECK_FROM})
  target_include_directories(${name} PRIVATE ${CHECK_INCLUDES})
  target_compile_options(${name} PRIVATE ${FREESTANDING_FLAGS} -O0 -g0)
endfunction()
