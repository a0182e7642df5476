# embed_asset(TARGET target MODE png|glyphs|lines|numbers|bytes INPUT file SYMBOL name [ARGS ...])
# Compiles an editable asset into a C++ array (see tools/asset_compiler) and adds the
# generated source to `target`. The asset is rebuilt whenever the file changes.
function(embed_asset)
  cmake_parse_arguments(EMBED "" "TARGET;MODE;INPUT;SYMBOL" "ARGS" ${ARGN})
  get_filename_component(input "${EMBED_INPUT}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/assets/${EMBED_SYMBOL}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/assets"
    COMMAND asset_compiler ${EMBED_MODE} "${input}" "${output}" ${EMBED_SYMBOL} ${EMBED_ARGS}
    DEPENDS asset_compiler "${input}"
    COMMENT "Compiling asset ${EMBED_INPUT}"
    VERBATIM)
  target_sources(${EMBED_TARGET} PRIVATE "${output}")
endfunction()
