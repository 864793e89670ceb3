# The browser page of the game: the engine's page glue (app/web), the content and the fonts
# preloaded into the page's file system, persistent storage for the data folder.
set(SIP_WEB_DIR ${CMAKE_SOURCE_DIR}/app/web)

# The fonts the game asks for by family, from Debian's font packages, at the paths the desktop finds
# them under.
set(SIP_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)

# The content without its code and SVG files (the pictures come pre-rendered: sip_art_png). SHELL:
# keeps the repeated flags, which CMake would merge.
set(preload "SHELL:--preload-file ${SIP_CONTENT_DIR}@/content" "SHELL:--exclude-file *.md"
    "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.h" "SHELL:--exclude-file *.svg"
    "SHELL:--preload-file ${SIP_ART_PNG_DIR}@/content/art")
# Each font cut down to the characters the game can show (a tenth of the download).
set(SIP_WEB_FONT_COPIES)
file(GLOB SIP_TEXT_TABLES ${SIP_CONTENT_DIR}/data/texts/*.json)
foreach(font ${SIP_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/web installs its Debian package")
  endif()
  set(copy ${CMAKE_BINARY_DIR}/fonts${font})
  add_custom_command(OUTPUT ${copy}
                     COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/fontsubset.py --content ${SIP_CONTENT_DIR}
                             ${font} ${copy}
                     DEPENDS ${font} ${SIP_TEXT_TABLES} ${SIP_CONTENT_DIR}/settings/fonts.json
                             ${CMAKE_SOURCE_DIR}/tools/web/fontsubset.py VERBATIM)
  list(APPEND SIP_WEB_FONT_COPIES ${copy})
  list(APPEND preload "SHELL:--preload-file ${copy}@${font}")
endforeach()
add_custom_target(sip_web_fonts DEPENDS ${SIP_WEB_FONT_COPIES})
add_dependencies(sipstudio sip_web_fonts sip_art_png)

# A test build takes flags and a script from any page address, not only from loopback (page.js).
option(SIP_WEB_TEST_BUILD "The page takes ?args= and ?script= from any address" OFF)
if(SIP_WEB_TEST_BUILD)
  set(SIP_WEB_TEST_BUILD_JS true)
else()
  set(SIP_WEB_TEST_BUILD_JS false)
endif()
set(SIP_WEB_BUILD_JS ${CMAKE_BINARY_DIR}/page-build.js)
file(CONFIGURE OUTPUT ${SIP_WEB_BUILD_JS} CONTENT "var sipTestBuild = @SIP_WEB_TEST_BUILD_JS@;\n" @ONLY)

set_target_properties(sipstudio PROPERTIES SUFFIX ".html")
target_link_options(sipstudio PRIVATE
  ${preload}
  --shell-file ${SIP_WEB_DIR}/shell.html
  # SHELL: keeps the repeated flag, which CMake would merge.
  "SHELL:--pre-js ${SIP_WEB_BUILD_JS}"
  "SHELL:--pre-js ${SIP_WEB_DIR}/page.js"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall']
  -sEXPORTED_FUNCTIONS=['_main','_free']
  # SDL's audio resumes the page's audio context on the first tap through these.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SIP_WEB_DIR}/library-functions.json
  # The html minifier of this emscripten crashes on the shell page.
  -sMINIFY_HTML=0)
set_property(TARGET sipstudio APPEND PROPERTY LINK_DEPENDS ${SIP_WEB_DIR}/shell.html ${SIP_WEB_DIR}/page.js
             ${SIP_WEB_BUILD_JS}
             ${SIP_WEB_DIR}/library-functions.json ${SIP_WEB_FONT_COPIES} ${SIP_ART_PNG_DIR}/manifest.json)
# Beside the page: its manifest (portrait, full screen when added to the home screen).
configure_file(${SIP_WEB_DIR}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
# The page's one icon, the game's own.
configure_file(${CMAKE_SOURCE_DIR}/packaging/com.sipstudio.drinks.svg ${CMAKE_BINARY_DIR}/favicon.svg COPYONLY)
