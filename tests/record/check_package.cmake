# The Debian package builds from this build tree and holds what it should:
#   cmake -DCPACK=... -DCONFIG=build/CPackConfig.cmake -P check_package.cmake
# CPack works in a private folder under the temporary folder (TMPDIR, or /tmp), removed at
# the end, and only reads the build tree: runs side by side, and other users of the same
# build, never meet (private_install.cmake).
get_filename_component(BUILD ${CONFIG} DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/../support/private_install.cmake)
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
        usr/share/doc/bbs-intros/README.md usr/share/doc/bbs-intros/copyright
        usr/share/doc/bbs-intros/changelog.gz usr/share/applications/bbs.intros.bounce.desktop
        usr/share/applications/bbs.intros.vector.desktop
        usr/share/metainfo/bbs.intros.bounce.metainfo.xml
        usr/share/metainfo/bbs.intros.vector.metainfo.xml
        usr/share/icons/hicolor/48x48/apps/bbs.intros.bounce.png
        usr/share/icons/hicolor/256x256/apps/bbs.intros.vector.png)
  if(NOT contents MATCHES "\\./${file}")
    fail("the package lacks ${file}:\n${contents}")
  endif()
endforeach()
# The README's pictures stay with the sources: they would be most of the package. The only
# pictures are the icons.
string(REGEX REPLACE "[^\n]*/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/bbs\\.intros\\.(bounce|vector)\\.png\n"
                     "" others "${contents}")
if(others MATCHES "\\.(png|gif)\n")
  fail("the package holds pictures besides the icons:\n${contents}")
endif()
message(STATUS "${fields}")
file(REMOVE_RECURSE ${OUT})
