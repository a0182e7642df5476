# The DOS build: BOUNCE.EXE and VECTOR.EXE from the programs' own sources, compiled by g++
# as 16-bit code (-m16) for flat real mode, with the start-up code (nasm), the DOS platform
# in platform/dos and its linker script, which writes the MZ header itself and fails the
# link when the near part outgrows 64 KB. Nothing else: no C or C++ library, no libgcc.
# Block copies and fills, bounce's word loops among them, become calls of the platform's own
# memcpy and memset, which move 32-bit words with rep movsd and rep stosd: the same bytes in
# the same order, in a quarter of the transfers.
#
# add_dos_program(NAME target OUTPUT FILE.EXE FROM program_library SOURCES ...
#                 [SCRIPTED | MEASURED])
#   Every source of `program_library` (its generated assets included) and SOURCES (the DOS
#   entry), compiled once more for DOS. SCRIPTED: the test build, on a virtual clock with
#   keys from KEYS.TXT (platform/dos/scripted_time.cpp). MEASURED: the speed build, which
#   counts the retraces that frames miss (platform/dos/real_time.cpp).
find_program(INTROS_NASM nasm)
set(INTROS_DOS_DEFAULT OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND INTROS_NASM AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i.86")
  set(INTROS_DOS_DEFAULT ON)
endif()
option(INTROS_DOS "Build the DOS executables (needs g++ and nasm)" ${INTROS_DOS_DEFAULT})

set(dos_dir ${PROJECT_SOURCE_DIR}/platform/dos)
# The program's stack is 8 KB (link.ld): no function may take a quarter of it, which also
# catches a whole program state built on the stack instead of in place (vector's is 11 KB).
set(INTROS_DOS_CXX_FLAGS
    -m16 -march=i386 -O2 -ffreestanding -nostdinc -fno-exceptions -fno-rtti -fno-pie -fno-pic
    -fno-stack-protector -fno-asynchronous-unwind-tables -fno-threadsafe-statics
    -ffp-contract=off -mstringop-strategy=libcall -ftree-loop-distribute-patterns -fdata-sections
    -Wall -Wextra -Wpedantic -Wshadow -Wframe-larger-than=2048)
if(INTROS_WERROR)
  list(APPEND INTROS_DOS_CXX_FLAGS -Werror)
endif()

function(add_dos_program)
  cmake_parse_arguments(DOS "SCRIPTED;MEASURED" "NAME;OUTPUT;FROM" "SOURCES" ${ARGN})
  get_target_property(program_sources ${DOS_FROM} SOURCES)
  get_target_property(program_dir ${DOS_FROM} SOURCE_DIR)
  set(sources)
  foreach(source ${program_sources} ${DOS_SOURCES})
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${program_dir}")
    list(APPEND sources "${source}")
  endforeach()
  set(time_source ${dos_dir}/real_time.cpp)
  if(DOS_SCRIPTED)
    set(time_source ${dos_dir}/scripted_time.cpp)
  endif()
  set(objects ${DOS_NAME}_objects)
  add_library(${objects} OBJECT ${sources} ${dos_dir}/services.cpp ${dos_dir}/runtime.cpp
                                ${time_source})
  # Nothing of the hosted build's options (sanitizers, the host's optimisation) applies.
  set_property(TARGET ${objects} PROPERTY COMPILE_OPTIONS "")
  target_compile_options(${objects} PRIVATE ${INTROS_DOS_CXX_FLAGS})
  if(DOS_MEASURED)
    target_compile_definitions(${objects} PRIVATE DOS_MEASURED)
  endif()
  add_dependencies(${objects} ${DOS_FROM})  # its generated sources
  # Of the core, only its freestanding headers (the retrace hash) are included here.
  target_include_directories(${objects} PRIVATE ${program_dir}
                             ${PROJECT_SOURCE_DIR}/platform/include
                             ${PROJECT_SOURCE_DIR}/platform/core/include ${dos_dir})

  set(start ${CMAKE_CURRENT_BINARY_DIR}/${DOS_NAME}_start.o)
  add_custom_command(
    OUTPUT ${start}
    COMMAND ${INTROS_NASM} -f elf32 -o ${start} ${dos_dir}/start.asm
    DEPENDS ${dos_dir}/start.asm
    COMMENT "Assembling the DOS start-up code for ${DOS_OUTPUT}"
    VERBATIM)
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/${DOS_OUTPUT})
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${DOS_NAME}.elf)
  add_custom_command(
    OUTPUT ${exe}
    COMMAND ld -m elf_i386 -nostdlib -z noexecstack --no-warn-rwx-segments -T ${dos_dir}/link.ld -Map=${DOS_NAME}.map -o ${elf}
            ${start} $<TARGET_OBJECTS:${objects}>
    COMMAND objcopy -O binary ${elf} ${exe}
    DEPENDS ${start} ${objects} $<TARGET_OBJECTS:${objects}> ${dos_dir}/link.ld
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Linking ${DOS_OUTPUT}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${DOS_NAME} ALL DEPENDS ${exe})
  set_property(TARGET ${DOS_NAME} PROPERTY DOS_EXECUTABLE ${exe})
endfunction()
