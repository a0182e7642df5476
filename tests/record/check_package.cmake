# The Debian package builds from this build tree and holds what it should:
#   cmake -DCPACK=... -DCONFIG=build/CPackConfig.cmake -DOUT=dir -P check_package.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${OUT} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Depends OUTPUT_VARIABLE fields
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${debs}")
endif()
foreach(wanted "Package: bbs-intros" libsdl2-2.0-0 libpng16-16 libgif7 libstdc\\+\\+6)
  if(NOT fields MATCHES "${wanted}")
    message(FATAL_ERROR "the package does not declare ${wanted}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
foreach(file usr/bin/bounce usr/bin/vector usr/share/man/man1/bounce.1 usr/share/man/man1/vector.1
        usr/share/doc/bbs-intros/README.md usr/share/doc/bbs-intros/copyright)
  if(NOT contents MATCHES "\\./${file}")
    message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
  endif()
endforeach()
message(STATUS "${debs}: ${fields}")
