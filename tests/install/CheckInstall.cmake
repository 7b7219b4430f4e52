# cmake -DBUILD_DIR=... -DPREFIX=... -DVALIDATE=desktop-file-validate -DEXPECT_CLI=ON|OFF -DVERSION=x.y.z
#       [-DPYTHON=interpreter -DPYTHON_DIR=folder-under-prefix] -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(programs vantrel)
if(EXPECT_CLI)
  list(APPEND programs vantrel-fit)
endif()

set(expected share/applications/vantrel.desktop share/icons/hicolor/scalable/apps/vantrel.svg)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/vantrel.png)
endforeach()
foreach(program IN LISTS programs)
  list(APPEND expected bin/${program} share/man/man1/${program}.1)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The installed programs must run from the prefix and say who they are.
foreach(program IN LISTS programs)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version gave status ${rc}, output '${out}' '${err}'")
  endif()
endforeach()

# The manual pages name the same version, in their header and under --version, and nothing is left
# unreplaced.
foreach(program IN LISTS programs)
  file(READ ${PREFIX}/share/man/man1/${program}.1 page)
  string(REGEX MATCHALL "\"${program} ${VERSION}\"" named "${page}")
  list(LENGTH named count)
  if(NOT count EQUAL 2 OR page MATCHES "@")
    message(FATAL_ERROR "${program}.1 names '${program} ${VERSION}' ${count} times (2 expected) or keeps an @")
  endif()
endforeach()

# An installed PNG must really be an image of its directory's size (PNG header: width, height at 16).
foreach(size 16 48 256)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/vantrel.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dims)
  math(EXPR want_w "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" want_w "${want_w}")
  string(LENGTH "${want_w}" len)
  math(EXPR pad "8 - ${len}")
  string(REPEAT "0" ${pad} zeros)
  set(want "${zeros}${want_w}${zeros}${want_w}")
  string(TOLOWER "${want}" want)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL want)
    message(FATAL_ERROR "icon ${size}: header ${header}")
  endif()
endforeach()

# The desktop entry must validate and point at what was installed.
set(entry ${PREFIX}/share/applications/vantrel.desktop)
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "error:")
  message(FATAL_ERROR "desktop-file-validate refused the entry:\n${out}${err}")
endif()
file(STRINGS ${entry} lines)
foreach(want "Name=Vantrel" "Exec=vantrel %f" "Icon=vantrel" "MimeType=text/plain;"
             "Categories=Science;Education;DataVisualization;")
  list(FIND lines "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks '${want}'")
  endif()
endforeach()

# The Python module imports from where it was installed, alone, and fits.
if(PYTHON)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PREFIX}/${PYTHON_DIR} PYTHONDONTWRITEBYTECODE=1
                    ${PYTHON} -c "import vantrel; print(vantrel.__version__, vantrel.__file__, vantrel.polynomial([0, 1, 2], [1, 3, 5], robust=0).coefficients.round(9).tolist())"
                  WORKING_DIRECTORY ${PREFIX}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(want "${VERSION} ${PREFIX}/${PYTHON_DIR}/vantrel/__init__.py [1.0, 2.0]\n")
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "the installed module gave status ${rc}, output '${out}' '${err}', not '${want}'")
  endif()
endif()
message(STATUS "installed and checked in ${PREFIX}")
