# Runs each program with --version and with no display: it must print "NAME VERSION" and nothing
# else, with VERSION the project's version in CMakeLists.txt, and exit 0.
#   cmake -DVERSION=V -DPROGRAMS=NAME=PATH[,NAME=PATH...] -P version_check.cmake
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(entry IN LISTS programs)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${path} --version
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} --version: exit status ${status}\n${err}")
  endif()
  if(NOT out STREQUAL "${name} ${VERSION}\n")
    message(FATAL_ERROR "${name} --version printed \"${out}\", expected \"${name} ${VERSION}\"")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${name} --version wrote to standard error: ${err}")
  endif()
  message(STATUS "${out}")
endforeach()
