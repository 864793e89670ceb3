# The pictures pre-rendered to PNG with rsvg-convert (tools/artpng): target sip_art_png fills
# SIP_ART_PNG_DIR with <picture>@<density>x.png files and manifest.json. A picture is rendered
# again only when its SVG changes; art.json and content/art/png.json say which pictures and
# densities.
set(SIP_ART_PNG_DIR "${CMAKE_BINARY_DIR}/art-png" CACHE PATH "Where sip_art_png puts the pre-rendered pictures")
set(SIP_ART_DIR ${SIP_CONTENT_DIR}/art)
set(SIP_ARTPNG ${CMAKE_CURRENT_SOURCE_DIR}/tools/artpng/artpng.py)
find_program(SIP_RSVG_CONVERT rsvg-convert)
find_package(Python3 COMPONENTS Interpreter)

if(NOT SIP_RSVG_CONVERT OR NOT Python3_Interpreter_FOUND)
  if(SIP_ART_SOURCE STREQUAL "png")
    message(FATAL_ERROR "SIP_ART_SOURCE=png needs rsvg-convert (package librsvg2-bin) and python3")
  endif()
  message(STATUS "No rsvg-convert or python3: no sip_art_png target (scripts/setup installs them)")
  return()
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SIP_ART_DIR}/art.json ${SIP_ART_DIR}/png.json
             ${SIP_ARTPNG})
execute_process(COMMAND ${Python3_EXECUTABLE} ${SIP_ARTPNG} plan --art ${SIP_ART_DIR} --config ${SIP_ART_DIR}/png.json
                OUTPUT_VARIABLE plan ERROR_VARIABLE planError RESULT_VARIABLE planStatus)
if(NOT planStatus EQUAL 0)
  message(FATAL_ERROR "${planError}")
endif()
string(REPLACE "\n" ";" plan "${plan}")
set(SIP_ART_PNG_FILES)
set(SIP_ART_SVG_FILES)
foreach(line ${plan})
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(POP_FRONT fields picture)
  string(REGEX REPLACE "\\.svg$" "" base ${picture})
  set(outputs)
  foreach(density ${fields})
    list(APPEND outputs ${SIP_ART_PNG_DIR}/${base}@${density}x.png)
  endforeach()
  add_custom_command(OUTPUT ${outputs}
                     COMMAND ${Python3_EXECUTABLE} ${SIP_ARTPNG} render ${SIP_ART_DIR}/${picture}
                             ${SIP_ART_PNG_DIR}/${base} ${fields}
                     DEPENDS ${SIP_ART_DIR}/${picture} ${SIP_ARTPNG} VERBATIM)
  list(APPEND SIP_ART_PNG_FILES ${outputs})
  list(APPEND SIP_ART_SVG_FILES ${SIP_ART_DIR}/${picture})
endforeach()
add_custom_command(OUTPUT ${SIP_ART_PNG_DIR}/manifest.json
                   COMMAND ${Python3_EXECUTABLE} ${SIP_ARTPNG} manifest --art ${SIP_ART_DIR}
                           --config ${SIP_ART_DIR}/png.json --out ${SIP_ART_PNG_DIR}
                   DEPENDS ${SIP_ART_PNG_FILES} ${SIP_ART_SVG_FILES} ${SIP_ART_DIR}/art.json
                           ${SIP_ART_DIR}/png.json ${SIP_ARTPNG}
                   COMMENT "Manifest of the pre-rendered pictures" VERBATIM)
# In every build of the PNG source; in the desktop's debug builds with tests, for the tests that
# compare the two sources (sanitized builds skip the whole folder and render their own few).
set(SIP_ART_PNG_ALL)
if(SIP_ART_SOURCE STREQUAL "png" OR (SIP_BUILD_TESTS AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize"))
  set(SIP_ART_PNG_ALL ALL)
endif()
add_custom_target(sip_art_png ${SIP_ART_PNG_ALL} DEPENDS ${SIP_ART_PNG_DIR}/manifest.json)
