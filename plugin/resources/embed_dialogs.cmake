# Writes OUTPUT, a C++ source that defines the plug-in's resource document: every *.json file of
# DIALOG_DIR, in file-name order, as the elements of {"dialogs": [...]}.
# Run as: cmake -DDIALOG_DIR=<dir> -DOUTPUT=<file> -P embed_dialogs.cmake

if(NOT DIALOG_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "embed_dialogs.cmake needs DIALOG_DIR and OUTPUT")
endif()

file(GLOB files ${DIALOG_DIR}/*.json)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no dialog templates in ${DIALOG_DIR}")
endif()

set(document "{\"dialogs\":[\n")
set(separator "")
foreach(f IN LISTS files)
  file(READ ${f} text)
  string(STRIP "${text}" text)
  # The document is placed in a raw string literal delimited by )folio"; a file must not end it early.
  string(FIND "${text}" ")folio\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${f} contains the text )folio\" and cannot be embedded")
  endif()
  string(APPEND document "${separator}${text}")
  set(separator ",\n")
endforeach()
string(APPEND document "\n]}")

set(source "// Generated from plugin/resources/dialogs by embed_dialogs.cmake. Do not edit.\n")
string(APPEND source "extern \"C\" __attribute__((visibility(\"default\"))) const char plugin_resources[] = R\"folio(")
string(APPEND source "${document})folio\";\n")

file(WRITE ${OUTPUT} "${source}")
