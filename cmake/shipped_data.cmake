# Country files and the partial-call file shipped with the program, taken from Debian's hamradio-files package:
# "cty.dat.init" is its cty.dat as it stands; "wl_cty.dat.init", the file the country tables
# are imported from, is the same file followed by the call-area zone entries of the large
# countries (the "#" entries only this file carries). The package's copyright notice (MIT
# licence) goes beside them as "cty.dat.copyright". The partial-call file "master.dta.init" is
# written by our own writer (tovo_partial_call_writer) from the package's MASTER.SCP, with the
# package's notice beside it as "master.dta.copyright". Start-up puts the .init files in place.
# Without the package the build goes on and ships neither.
#
# Included by the top-level CMakeLists.txt; also run as a script (cmake -P) to write the files.

set(_tovo_cty_zone_entries
"#K: K1(5)[8], K2(5)[8], K3(5)[8], K4(5)[8], K5(4)[7],
    K6(3)[6], K7(3)[6], K8(4)[8], K9(4)[8], K0(4)[7];
#VE: VE1(5)[9], VE2(5)[9], VE3(4)[4], VE4(4)[3], VE5(4)[3], VE6(4)[2], VE7(3)[2],
    VE8(1)[3], VE9(5), VE0(4)[3], VO1(5)[9], VO2(2)[9], VY0(2)[4], VY1(1)[2], VY2(5)[9];
")

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: CTY_SOURCE, CTY_COPYRIGHT and OUT_DIR are given with -D.
  file(MAKE_DIRECTORY "${OUT_DIR}")
  file(READ "${CTY_SOURCE}" _cty)
  file(WRITE "${OUT_DIR}/cty.dat.init" "${_cty}")
  string(REGEX MATCH "\n$" _ends_with_newline "${_cty}")
  if(NOT _ends_with_newline)
    string(APPEND _cty "\n")
  endif()
  file(WRITE "${OUT_DIR}/wl_cty.dat.init" "${_cty}${_tovo_cty_zone_entries}")
  if(EXISTS "${CTY_COPYRIGHT}")
    file(READ "${CTY_COPYRIGHT}" _notice)
  else()
    set(_notice "cty.dat: Copyright (c) 1994- Jim Reisert AD1C, MIT licence.\n")
  endif()
  file(WRITE "${OUT_DIR}/cty.dat.copyright"
       "The country files cty.dat.init and wl_cty.dat.init are the cty.dat of the Debian package\n"
       "hamradio-files (call-area zone entries added at the end of wl_cty.dat.init).\n\n${_notice}")
  return()
endif()

set(TOVO_CTY_SOURCE "/usr/share/hamradio-files/cty.dat" CACHE FILEPATH "The country file shipped as cty.dat.init")
set(TOVO_CTY_COPYRIGHT "/usr/share/doc/hamradio-files/copyright" CACHE FILEPATH "Its copyright notice")

if(EXISTS "${TOVO_CTY_SOURCE}")
  set(_tovo_cty_out ${TOVO_OUTPUT_DIR}/data/cty.dat.init ${TOVO_OUTPUT_DIR}/data/wl_cty.dat.init
                    ${TOVO_OUTPUT_DIR}/data/cty.dat.copyright)
  add_custom_command(
    OUTPUT ${_tovo_cty_out}
    COMMAND ${CMAKE_COMMAND} -DCTY_SOURCE=${TOVO_CTY_SOURCE} -DCTY_COPYRIGHT=${TOVO_CTY_COPYRIGHT}
            -DOUT_DIR=${TOVO_OUTPUT_DIR}/data -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${TOVO_CTY_SOURCE} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Shipping the country files"
    VERBATIM)
  add_custom_target(tovo_country_files ALL DEPENDS ${_tovo_cty_out})
else()
  message(STATUS "No ${TOVO_CTY_SOURCE} (package hamradio-files): the build ships no country file")
endif()

set(TOVO_SCP_SOURCE "/usr/share/hamradio-files/MASTER.SCP" CACHE FILEPATH "The call list shipped as the partial-call file")

# The writer only needs Qt Core; it is a build tool, kept out of the programs' folder.
add_executable(tovo_partial_call_writer ${CMAKE_SOURCE_DIR}/cmake/partial_call_writer.cpp
                                        ${CMAKE_SOURCE_DIR}/logdb/partial_call_layout.cpp)
target_include_directories(tovo_partial_call_writer PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tovo_partial_call_writer PRIVATE Qt6::Core)
set_target_properties(tovo_partial_call_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

if(EXISTS "${TOVO_SCP_SOURCE}")
  set(_tovo_scp_notice "")
  if(EXISTS "${TOVO_CTY_COPYRIGHT}")
    file(READ "${TOVO_CTY_COPYRIGHT}" _tovo_scp_notice)
  endif()
  file(GENERATE OUTPUT ${TOVO_OUTPUT_DIR}/data/master.dta.copyright CONTENT
       "The partial-call file master.dta.init is written from MASTER.SCP of the Debian package\nhamradio-files.\n\n${_tovo_scp_notice}")
  add_custom_command(
    OUTPUT ${TOVO_OUTPUT_DIR}/data/master.dta.init
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOVO_OUTPUT_DIR}/data
    COMMAND tovo_partial_call_writer ${TOVO_SCP_SOURCE} ${TOVO_OUTPUT_DIR}/data/master.dta.init
    DEPENDS ${TOVO_SCP_SOURCE} tovo_partial_call_writer
    COMMENT "Writing the partial-call file"
    VERBATIM)
  add_custom_target(tovo_partial_call_file ALL DEPENDS ${TOVO_OUTPUT_DIR}/data/master.dta.init)
else()
  message(STATUS "No ${TOVO_SCP_SOURCE} (package hamradio-files): the build ships no partial-call file")
endif()
