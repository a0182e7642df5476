# What a desktop needs of the package, installed with the programs (included by
# Install.cmake): a desktop entry and AppStream metainfo for each intro (cmake/package), its
# icon at the hicolor theme's sizes, cut at build time from the program's own screenshot of
# its own run (tools/icons), the DOS release and, in the Debian package's build, the web page
# under share/bbs-intros.
set(INTROS_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/${INTROS_PACKAGE})
set(INTROS_ICON_SIZES 16 22 24 32 48 64 128 256)
set(package_sources ${PROJECT_SOURCE_DIR}/cmake/package)

file(STRINGS ${INTROS_CHANGELOG} trailer REGEX "^ -- .*>  ")
list(GET trailer 0 trailer)
string(REGEX REPLACE "^ -- .*>  " "" released "${trailer}")
execute_process(COMMAND date -u -d "${released}" +%Y-%m-%d OUTPUT_VARIABLE INTROS_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# program, the retrace of its screenshot, the square (x, y, side) of the 1600x1200 screenshot
# the icon shows, how it is shrunk: bounce's second logo standing on the floor; vector's logo
# seen from the front between the two bars, its one-pixel lines kept by the brightest pixel.
set(icon_choices "bounce|33|990|705|400|" "vector|500|150|0|1200|--brightest")
set(icon_root ${CMAKE_BINARY_DIR}/icons)
foreach(choice IN LISTS icon_choices)
  string(REPLACE "|" ";" choice "${choice}")
  list(GET choice 0 program)
  list(GET choice 1 retrace)
  list(GET choice 2 x)
  list(GET choice 3 y)
  list(GET choice 4 side)
  list(GET choice 5 reduction)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(id bbs.intros.${program})
  set(shots ${CMAKE_BINARY_DIR}/icons-screenshot/${program})
  set(icons)
  foreach(size IN LISTS INTROS_ICON_SIZES)
    list(APPEND icons ${icon_root}/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shots}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shots}
    COMMAND $<TARGET_FILE:${program}> --headless --screenshot r${retrace} --screenshot-dir ${shots}
            --stop r${retrace}
    COMMAND $<TARGET_FILE:icons> ${reduction} ${shots}/${program}-0001.png ${x} ${y} ${side}
            ${icon_root}/hicolor ${id} ${INTROS_ICON_SIZES}
    DEPENDS ${program} icons
    COMMENT "The icons of ${program}, from its screenshot of retrace ${retrace}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${program}_icons ALL DEPENDS ${icons})

  configure_file(${package_sources}/${id}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml @ONLY)
  install(FILES ${package_sources}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endforeach()
if(TARGET bounce_icons OR TARGET vector_icons)
  install(DIRECTORY ${icon_root}/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
endif()

if(INTROS_DOS_RELEASE)
  install(FILES ${INTROS_DOS_RELEASE} DESTINATION ${INTROS_DATA_DIR})
endif()

# The web page: the Debian package's build makes it with Debian's emscripten, as the preset
# "web" does, in a build of its own inside this one (without the browser tests), so that
# the package workflow alone makes the whole package.
set(INTROS_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(INTROS_PAGE "")
if(INTROS_DEBIAN_PACKAGE)
  if(EXISTS ${INTROS_EMSCRIPTEN_TOOLCHAIN})
    include(ExternalProject)
    set(web_dir ${CMAKE_BINARY_DIR}/web)
    set(node_path NODE_PATH=/usr/share/nodejs)
    ExternalProject_Add(web_page
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${web_dir}
      CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${node_path} ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}
                        -B ${web_dir} -G ${CMAKE_GENERATOR}
                        -DCMAKE_TOOLCHAIN_FILE=${INTROS_EMSCRIPTEN_TOOLCHAIN}
                        -DCMAKE_BUILD_TYPE=Release -DINTROS_BUILD_TESTS=OFF
      BUILD_COMMAND ${CMAKE_COMMAND} -E env ${node_path} ${CMAKE_COMMAND} --build ${web_dir}
                    --target page
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS ${web_dir}/index.html
      USES_TERMINAL_BUILD ON)
    install(FILES ${web_dir}/index.html DESTINATION ${INTROS_DATA_DIR})
    set(INTROS_PAGE ${CMAKE_INSTALL_PREFIX}/${INTROS_DATA_DIR}/index.html)
  else()
    message(STATUS "emscripten not found: the package has no web page (scripts/install-deps.sh installs it)")
  endif()
endif()

# The README as installed, without the pictures that stay with the sources.
set(INTROS_PLAIN_README ${CMAKE_BINARY_DIR}/README.md)
add_custom_command(OUTPUT ${INTROS_PLAIN_README}
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md
                           -DOUTPUT=${INTROS_PLAIN_README} -DPAGE=${INTROS_PAGE} -P
                           ${PROJECT_SOURCE_DIR}/cmake/PlainReadme.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/PlainReadme.cmake
                   COMMENT "The README without its pictures" VERBATIM)
add_custom_target(intros_plain_readme ALL DEPENDS ${INTROS_PLAIN_README})
