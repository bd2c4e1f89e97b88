# Checks that draw-pictures still draws the committed pictures byte for byte:
# it draws into a fresh folder, and every file there must equal the committed
# file of the same name, and every committed picture must have been drawn.
#   cmake -DDRAW=<draw-pictures> -DRESOURCES=<repo>/resources -DOUT=<folder>
#         -P CheckPictures.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var DRAW RESOURCES OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${DRAW}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "draw-pictures failed: ${result}")
endif()

set(problems "")
foreach(folder images icons)
  file(GLOB drawn RELATIVE "${OUT}/${folder}" "${OUT}/${folder}/*")
  file(GLOB committed RELATIVE "${RESOURCES}/${folder}" "${RESOURCES}/${folder}/*")
  foreach(name IN LISTS committed)
    if(NOT name IN_LIST drawn)
      string(APPEND problems "  ${folder}/${name}: committed but no longer drawn\n")
    endif()
  endforeach()
  foreach(name IN LISTS drawn)
    if(NOT name IN_LIST committed)
      string(APPEND problems "  ${folder}/${name}: drawn but not committed\n")
      continue()
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E compare_files
              "${OUT}/${folder}/${name}" "${RESOURCES}/${folder}/${name}"
      RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND problems "  ${folder}/${name}: differs from what draw-pictures draws\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The committed pictures are not what draw-pictures draws "
                      "(run it into resources/ and commit the result):\n${problems}")
endif()
message(STATUS "Every committed picture is what draw-pictures draws.")
