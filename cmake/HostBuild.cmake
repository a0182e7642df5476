# For a cross build (the browser's): the tools that compile the assets must run on the build
# machine, so a native build of this same source tree, in `host/` inside this build, makes
# them first, together with the native programs and the retrace hasher that the browser tests
# compare against. Their targets appear here as imported executables under the usual names,
# so that the asset rules stay the same for every build.
include(ExternalProject)

set(INTROS_HOST_DIR ${CMAKE_BINARY_DIR}/host)
# Pairs of the name here and the executable's path in the native build.
set(host_executables
    asset_compiler tools/asset_compiler
    generate_logo_stores bounce/generate_logo_stores
    trig_tables tools/trig_tables/trig_tables
    native_bounce bounce/bounce
    native_vector vector/vector
    retrace_hashes tests/web/retrace_hashes)

set(host_targets)
set(host_byproducts)
list(LENGTH host_executables count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET host_executables ${i} name)
  list(GET host_executables ${j} path)
  get_filename_component(target ${path} NAME)
  list(APPEND host_targets ${target})
  list(APPEND host_byproducts ${INTROS_HOST_DIR}/${path})
endforeach()

ExternalProject_Add(host_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${INTROS_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTROS_BUILD_BENCHMARKS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${INTROS_HOST_DIR} --target ${host_targets}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${host_byproducts}
  USES_TERMINAL_BUILD ON)

foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET host_executables ${i} name)
  list(GET host_executables ${j} path)
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${INTROS_HOST_DIR}/${path})
  add_dependencies(${name} host_build)
endforeach()
