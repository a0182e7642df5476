# cmake -DTEMPLATE=... -DSTYLE=... -DSCRIPT=... -DTOUCH=... -DEMBED=... -DBOUNCE=... -DVECTOR=...
#       -DOUTPUT=... -P
# Puts the style, the page's scripts and both programs' scripts into the template's
# placeholders. A script that held "</script" would end its element early: refused.
cmake_policy(VERSION 3.25)
file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
foreach(part SCRIPT TOUCH EMBED BOUNCE VECTOR)
  file(READ ${${part}} text)
  string(FIND "${text}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${${part}} holds \"</script\" and cannot be inlined")
  endif()
  set(script_${part} "${text}")
endforeach()
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "//@BOUNCE@" "${script_BOUNCE}" page "${page}")
string(REPLACE "//@VECTOR@" "${script_VECTOR}" page "${page}")
string(REPLACE "//@TOUCH@" "${script_TOUCH}" page "${page}")
string(REPLACE "//@EMBED@" "${script_EMBED}" page "${page}")
string(REPLACE "//@PAGE@" "${script_SCRIPT}" page "${page}")
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
