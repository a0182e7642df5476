# The Debian package builds from this build tree and holds what it should:
#   cmake -DCPACK=... -DCONFIG=build/CPackConfig.cmake -P check_package.cmake
# CPack works in a private folder under the temporary folder (TMPDIR, or /tmp), removed at
# the end, and only reads the build tree: runs side by side, and other users of the same
# build, never meet. The build's install script would write its list of installed files
# into the build tree, so CPack runs a copy of it that writes the list beside the package.
execute_process(COMMAND mktemp -d --tmpdir package-test-XXXXXX OUTPUT_VARIABLE OUT
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot make a temporary folder")
endif()
macro(fail text)
  file(REMOVE_RECURSE ${OUT})
  message(FATAL_ERROR "${text}")
endmacro()

get_filename_component(build ${CONFIG} DIRECTORY)
file(READ ${build}/cmake_install.cmake install_script)
set(manifest_in_build "\"${build}/\${CMAKE_INSTALL_MANIFEST}\"")
string(FIND "${install_script}" "${manifest_in_build}" at)
if(at LESS 0)
  fail("${build}/cmake_install.cmake no longer writes ${manifest_in_build}")
endif()
string(REPLACE "${manifest_in_build}" "\"${OUT}/install/\${CMAKE_INSTALL_MANIFEST}\""
               install_script "${install_script}")
file(WRITE ${OUT}/install/cmake_install.cmake "${install_script}")
file(WRITE ${OUT}/CPackConfig.cmake "include(\"${CONFIG}\")
list(GET CPACK_INSTALL_CMAKE_PROJECTS 1 project)
set(CPACK_INSTALL_CMAKE_PROJECTS \"${OUT}/install;\${project};ALL;/\")
")

execute_process(COMMAND ${CPACK} -G DEB --config ${OUT}/CPackConfig.cmake -B ${OUT}/package
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  fail("cpack failed:\n${output}")
endif()
file(GLOB debs ${OUT}/package/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  fail("expected one package in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Depends OUTPUT_VARIABLE fields
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("dpkg-deb cannot read ${debs}")
endif()
foreach(wanted "Package: bbs-intros" libsdl2-2.0-0 libpng16-16 libgif7 libstdc\\+\\+6)
  if(NOT fields MATCHES "${wanted}")
    fail("the package does not declare ${wanted}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
foreach(file usr/bin/bounce usr/bin/vector usr/share/man/man1/bounce.1 usr/share/man/man1/vector.1
        usr/share/doc/bbs-intros/README.md usr/share/doc/bbs-intros/copyright)
  if(NOT contents MATCHES "\\./${file}")
    fail("the package lacks ${file}:\n${contents}")
  endif()
endforeach()
message(STATUS "${fields}")
file(REMOVE_RECURSE ${OUT})
