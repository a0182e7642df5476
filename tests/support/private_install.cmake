# Included by test scripts that install a build tree: makes OUT, a private folder under the
# temporary folder (TMPDIR, or /tmp), and OUT/install/cmake_install.cmake, a copy of the
# build's install script that writes its list of installed files there instead of into the
# build tree, so that such tests only read the build and can run side by side.
# Takes BUILD (the build tree); gives OUT and fail(text), which removes OUT.
execute_process(COMMAND mktemp -d --tmpdir install-test-XXXXXX OUTPUT_VARIABLE OUT
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot make a temporary folder")
endif()
function(fail text)
  file(REMOVE_RECURSE ${OUT})
  message(FATAL_ERROR "${text}")
endfunction()

file(READ ${BUILD}/cmake_install.cmake install_script)
set(manifest_in_build "\"${BUILD}/\${CMAKE_INSTALL_MANIFEST}\"")
string(FIND "${install_script}" "${manifest_in_build}" at)
if(at LESS 0)
  fail("${BUILD}/cmake_install.cmake no longer writes ${manifest_in_build}")
endif()
string(REPLACE "${manifest_in_build}" "\"${OUT}/install/\${CMAKE_INSTALL_MANIFEST}\""
               install_script "${install_script}")
file(WRITE ${OUT}/install/cmake_install.cmake "${install_script}")
