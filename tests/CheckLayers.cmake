# Fails when a program source includes a project header from a layer above
# its own or beside it: each folder may include only from itself and from
# the layers it depends on (docs/ARCHITECTURE.md, the table of layers).
# "karvelo/" is the generated build-information header. It also fails when a
# program source outside the file services converts between UTF-8 and UTF-16
# itself: files/windows/Utf16.h is the one conversion of the Windows programs.
#   cmake -DROOT=<source dir> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(layers texts markup files batch window cli ui win)
set(allowed_texts texts)
set(allowed_markup markup)
set(allowed_files files texts)
set(allowed_batch batch files markup texts)
set(allowed_window window batch files markup texts)
set(allowed_cli cli batch files markup texts karvelo)
set(allowed_ui ui window batch files markup texts karvelo)
set(allowed_win win window batch files markup texts karvelo)

set(wrong "")
foreach(layer ${layers})
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/.*$" "\\1" used "${line}")
      if(NOT used IN_LIST allowed_${layer})
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(APPEND wrong "  ${name}: ${line} (${layer}/ may include from: ${allowed_${layer}})\n")
      endif()
    endforeach()
    if(NOT layer STREQUAL "files")
      file(STRINGS ${source} conversions REGEX "(MultiByteToWideChar|WideCharToMultiByte)")
      foreach(line IN LISTS conversions)
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(APPEND wrong "  ${name}: ${line} (use files/windows/Utf16.h)\n")
      endforeach()
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "Includes across the layers, or conversions of their own:\n${wrong}")
endif()
