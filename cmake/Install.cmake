# Installing: both programs in bin/, a manual page for each made from its own --help text at
# build time, the README (with the pictures it shows) and the licence in share/doc; and the
# Debian package that CPack makes of the same (cmake --workflow --preset package).
include(GNUInstallDirs)

set(INTROS_PACKAGE bbs-intros)
set(INTROS_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${INTROS_PACKAGE})
find_program(INTROS_GZIP gzip)
foreach(program bounce vector)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    set(make_page ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
                  -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P
                  ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake)
    if(INTROS_GZIP)  # Debian keeps manual pages compressed
      add_custom_command(OUTPUT ${page}.gz COMMAND ${make_page} COMMAND ${INTROS_GZIP} -9nf ${page}
                         DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                         COMMENT "Manual page of ${program}")
      set(page ${page}.gz)
    else()
      add_custom_command(OUTPUT ${page} COMMAND ${make_page}
                         DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
                         COMMENT "Manual page of ${program}")
    endif()
    add_custom_target(${program}_manual ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${INTROS_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${INTROS_DOC_DIR} RENAME copyright)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${INTROS_DOC_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${INTROS_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The bbs-intros developers")
set(CPACK_PACKAGE_CONTACT "The bbs-intros developers <developers@bbs-intros.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two 1990s BBS screen intros on an emulated VGA PC")
set(CPACK_PACKAGE_DESCRIPTION
    "bounce and vector, two DOS screen advertisements for dial-up bulletin boards, \
re-created frame for frame on an emulated VGA PC at 70.086 Hz. They play in a window, or \
headless on virtual time, and record themselves as GIF or video.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs load: dpkg-shlibdeps (in dpkg-dev) finds them with the versions
# they need; without it, Debian 12's package names are declared as they stand.
find_program(INTROS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(INTROS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libpng16-16, libgif7")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")  # for --record to video
include(CPack)
