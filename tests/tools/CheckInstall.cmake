# cmake --install of the build tree into a fresh prefix (with a blank in its name, as a home folder may
# have): the program, its library beside it through the run path, the desktop entry and its icon.
# Usage: cmake -DBUILD=<build tree> -DPREFIX=<new folder> -P CheckInstall.cmake

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(program "${PREFIX}/bin/Rarovaz")
set(entry "${PREFIX}/share/applications/quillfen.desktop")
foreach(installed "${program}" "${PREFIX}/lib/libvxUtilities21.so.21" "${entry}"
                  "${PREFIX}/share/icons/hicolor/256x256/apps/quillfen.png")
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

file(STRINGS "${entry}" lines)
foreach(wanted "Name=Quillfen" "Icon=quillfen" "Exec=\"${program}\"")
  list(FIND lines "${wanted}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no line ${wanted}:\n${lines}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  if(NOT result EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
endif()

find_program(LDD ldd)
if(LDD)
  execute_process(COMMAND "${LDD}" "${program}" OUTPUT_VARIABLE libraries)
  string(REGEX MATCH "libvxUtilities21[^\n]*" library "${libraries}")
  string(FIND "${library}" "${PREFIX}/bin/../lib/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the program does not find its library under the prefix: ${library}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
