# Fails when the read-me the About window opens does not begin with the UTF-8
# byte-order mark (Notepad on older Windows reads it as ANSI without one) or
# leaves out the preview, the restore, the command or where the manual is.
#   cmake -DREADME=<build>/readme.txt -P CheckReadme.cmake
file(READ ${README} head LIMIT 3 HEX)
if(NOT head STREQUAL "efbbbf")
  message(FATAL_ERROR "${README} does not begin with the UTF-8 byte-order mark (${head})")
endif()
file(READ ${README} text)
foreach(needed "Vorschau..." "Aus Sicherheitskopien wiederherstellen..." "karvelo-cli --help"
        "man karvelo-cli")
  string(FIND "${text}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${README} does not mention \"${needed}\"")
  endif()
endforeach()
