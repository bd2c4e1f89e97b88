# Fails when a program source outside the text catalogue (texts/) holds a
# German text: a string literal with a German letter or a German word that
# the programs' messages use. Comments are not looked at. The Win32 windows'
# forms (win/*Form.h) hold their controls' captions, as the Designer forms in
# resources/ do for Qt, and are not looked at either.
#   cmake -DROOT=<source dir> -P CheckNoStrayTexts.cmake
set(folders markup files batch cli ui window win)
set(german "(ä|ö|ü|Ä|Ö|Ü|ß|Datei|Ordner|Fehler|[Nn]icht |[Ww]ird |werden|wurde|Hinweis|Probelauf|Ergebnis|Aufruf|Abgebrochen|Sicherheit|Arbeitsspeicher)")
set(stray "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/win/[A-Za-z]+Form\\.h$")
  foreach(source ${sources})
    file(STRINGS ${source} lines ENCODING UTF-8)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*(//|\\*)")
        continue()
      endif()
      # A comment after the code ("// " with a blank, so that a URL stays).
      string(REGEX REPLACE "[ \t]//[ \t].*$" "" code "${line}")
      if(code MATCHES "\"[^\"]*${german}[^\"]*\"")
        file(RELATIVE_PATH name ${ROOT} ${source})
        string(APPEND stray "  ${name}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(stray)
  message(FATAL_ERROR "German texts outside texts/Texts.h; move them into the catalogue:\n${stray}")
endif()
