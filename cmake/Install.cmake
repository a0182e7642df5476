# Installing: both programs in bin/, the window module they load in lib/.../bbs-intros/, a
# manual page for each made by help2man from its own --help and --version, the README
# (without its pictures) with the documents it links to, the licence and the changelog in
# share/doc, the desktop's entries, icons and metainfo, and the DOS release and web page in
# share/bbs-intros (cmake/Desktop.cmake); and the Debian package that CPack makes of the
# same (cmake --workflow --preset package).
include(GNUInstallDirs)

set(INTROS_PACKAGE bbs-intros)
set(INTROS_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${INTROS_PACKAGE})
set(INTROS_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/package/changelog)
find_program(INTROS_GZIP gzip)
find_program(INTROS_HELP2MAN help2man)
if(NOT INTROS_HELP2MAN)
  message(STATUS "help2man not found: no manual pages (scripts/install-deps.sh installs it)")
endif()

# The README's place is only known at install time, where --prefix may move it: the page
# made at build time says @README@, and the install writes the real place in.
set(INTROS_INSTALL_PAGE ${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake)
foreach(program bounce vector)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(INTROS_HELP2MAN)
      set(page ${CMAKE_BINARY_DIR}/man/${program}.1.in)
      set(include ${PROJECT_SOURCE_DIR}/${program}/${program}.h2m)
      add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${INTROS_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${program}>
                -DINCLUDE=${include} -DCHANGELOG=${INTROS_CHANGELOG} -DOUTPUT=${page} -P
                ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
        DEPENDS ${program} ${include} ${INTROS_CHANGELOG} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
        COMMENT "Manual page of ${program}")
      add_custom_target(${program}_manual ALL DEPENDS ${page})
      install(CODE "
        set(INTROS_PAGE \"${page}\")
        set(INTROS_README \"\${CMAKE_INSTALL_PREFIX}/${INTROS_DOC_DIR}/README.md\")
        set(INTROS_MAN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
        set(INTROS_GZIP \"${INTROS_GZIP}\")
        include(\"${INTROS_INSTALL_PAGE}\")")
    endif()
  endif()
endforeach()
include(${PROJECT_SOURCE_DIR}/cmake/Desktop.cmake)
# The window, a module the programs load from this place only when a window is asked for.
if(TARGET platform_window_module)
  install(TARGETS platform_window_module LIBRARY DESTINATION ${INTROS_WINDOW_MODULE_DIR})
endif()
install(FILES ${INTROS_PLAIN_README} DESTINATION ${INTROS_DOC_DIR})
# The documents that the README links to, so that its links lead somewhere once installed.
file(GLOB INTROS_DOCUMENTS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${INTROS_DOCUMENTS} DESTINATION ${INTROS_DOC_DIR}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${INTROS_DOC_DIR} RENAME copyright)
# Debian keeps the changelog compressed, as it does manual pages.
if(INTROS_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
                     COMMAND ${INTROS_GZIP} -9nc ${INTROS_CHANGELOG} > ${changelog}
                     DEPENDS ${INTROS_CHANGELOG} COMMENT "The changelog, compressed")
  add_custom_target(intros_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${INTROS_DOC_DIR})
else()
  install(FILES ${INTROS_CHANGELOG} DESTINATION ${INTROS_DOC_DIR})
endif()

# The Debian package's build strips the programs as Debian does (dh_strip): symbols and the
# sections that no one needs at run time.
if(INTROS_DEBIAN_PACKAGE)
  find_program(INTROS_STRIP strip REQUIRED)
  foreach(program bounce vector)
    if(TARGET ${program})
      list(APPEND stripped_files ${CMAKE_INSTALL_BINDIR}/${program})
    endif()
  endforeach()
  if(TARGET platform_window_module)
    list(APPEND stripped_files ${INTROS_WINDOW_MODULE_DIR}/window.so)
  endif()
  foreach(file ${stripped_files})
    install(CODE "execute_process(COMMAND \"${INTROS_STRIP}\" --remove-section=.comment
                  --remove-section=.note --strip-unneeded
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                  RESULT_VARIABLE stripped)
                  if(NOT stripped EQUAL 0)
                    message(FATAL_ERROR \"strip failed on ${file}\")
                  endif()")
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${INTROS_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The bbs-intros developers")
set(CPACK_PACKAGE_CONTACT "The bbs-intros developers <developers@bbs-intros.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two 1990s BBS screen intros on an emulated VGA PC")
# Lines of at most 80 columns, as Debian's description field wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "bounce and vector, two DOS screen advertisements for dial-up bulletin boards,
re-created frame for frame on an emulated VGA PC at 70.086 Hz. bounce lets two
board logos fall and bounce over a picture and fades to white; vector turns a
wire-frame logo over a dot scroller and a star field until Escape is pressed.
.
They play in a window as they did on DOS, or headless on virtual time, and can
keep every picture as PNG, record themselves as an animated GIF or, through
ffmpeg, as a video, and write a JSON report of what a run left on the screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)  # the package's build strips as Debian does, above
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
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
