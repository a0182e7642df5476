# Run by the install (install(CODE)): writes a manual page made at build time into the
# manual's folder, with the README's real place, compressed where gzip is (as Debian keeps
# manual pages). Takes INTROS_PAGE (NAME.1.in), INTROS_README, INTROS_MAN_DIR, INTROS_GZIP.
get_filename_component(name ${INTROS_PAGE} NAME_WE)
file(READ ${INTROS_PAGE} page)
string(REPLACE "-" "\\-" readme "${INTROS_README}")  # a hyphen in roff
string(REPLACE "@README@" "${readme}" page "${page}")
# A private scratch folder: installs side by side (CPack's) never meet, and the build tree
# is only read.
set(scratch_root $ENV{TMPDIR})
if(NOT scratch_root)
  set(scratch_root /tmp)
endif()
string(RANDOM LENGTH 12 unique)
set(scratch ${scratch_root}/intros-manual-${unique})
set(written ${scratch}/${name}.1)
file(WRITE ${written} "${page}")
if(INTROS_GZIP)
  execute_process(COMMAND ${INTROS_GZIP} -9nf ${written} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${written}")
  endif()
  set(written ${written}.gz)
endif()
file(INSTALL ${written} DESTINATION ${INTROS_MAN_DIR})
file(REMOVE_RECURSE ${scratch})
