# The browser page of the game: the engine's page glue (app/web), the content and the fonts in two
# packs the page writes into its file system (tools/web/site.py lays out the site folder), persistent
# storage for the data folder.
set(SIP_WEB_DIR ${CMAKE_SOURCE_DIR}/app/web)

# The fonts the game asks for by family, from Debian's font packages, at the paths the desktop finds
# them under.
set(SIP_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)

# The content without its code and SVG files (the pictures come pre-rendered: sip_art_png) and with
# its sounds in Ogg Vorbis (below), as the page's packs lay it out (tools/web/site.py).
set(SIP_WEB_ART_DIR ${CMAKE_BINARY_DIR}/art-web)
set(SIP_WEB_MAP "${SIP_CONTENT_DIR}=/content" "${SIP_WEB_ART_DIR}=/content/art")
set(SIP_WEB_EXCLUDE "*.md" "*.cpp" "*.h" "*.svg" "/content/sounds/*.wav")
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
  list(APPEND SIP_WEB_MAP "${copy}=${font}")
endforeach()
add_custom_target(sip_web_fonts DEPENDS ${SIP_WEB_FONT_COPIES})

# The sounds as Ogg Vorbis (SDL_mixer's own decoder reads them): a tenth of the WAV files' bytes. A
# fixed stream serial keeps the files, and so their hashed names, the same from build to build.
find_program(SIP_OGGENC oggenc)
if(NOT SIP_OGGENC)
  message(FATAL_ERROR "oggenc is missing: scripts/web installs its Debian package (vorbis-tools)")
endif()
set(SIP_WEB_SOUNDS_DIR ${CMAKE_BINARY_DIR}/sounds-ogg)
file(GLOB SIP_SOUND_WAVS ${SIP_CONTENT_DIR}/sounds/*.wav)
set(SIP_WEB_OGGS)
foreach(wav ${SIP_SOUND_WAVS})
  get_filename_component(name ${wav} NAME_WE)
  set(ogg ${SIP_WEB_SOUNDS_DIR}/${name}.ogg)
  add_custom_command(OUTPUT ${ogg}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${SIP_WEB_SOUNDS_DIR}
                     COMMAND ${SIP_OGGENC} --quiet --quality 3 --serial 1 --discard-comments -o ${ogg} ${wav}
                     DEPENDS ${wav} VERBATIM)
  list(APPEND SIP_WEB_OGGS ${ogg})
endforeach()
add_custom_target(sip_web_sounds DEPENDS ${SIP_WEB_OGGS})

# The pictures with palettes of their own (pngquant): the same pixels to the eye, less than half the
# bytes.
find_program(SIP_PNGQUANT pngquant)
if(NOT SIP_PNGQUANT)
  message(FATAL_ERROR "pngquant is missing: scripts/web installs its Debian package")
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/art-web.stamp
                   COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/smallpng.py ${SIP_ART_PNG_DIR}
                           ${SIP_WEB_ART_DIR} --stamp ${CMAKE_BINARY_DIR}/art-web.stamp
                   DEPENDS ${SIP_ART_PNG_DIR}/manifest.json ${CMAKE_SOURCE_DIR}/tools/web/smallpng.py
                   COMMENT "The page's pictures, on palettes" VERBATIM)
add_custom_target(sip_web_art DEPENDS ${CMAKE_BINARY_DIR}/art-web.stamp)
add_dependencies(sip_web_art sip_art_png)
list(APPEND SIP_WEB_MAP "${SIP_WEB_SOUNDS_DIR}=/content/sounds")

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
  --shell-file ${SIP_WEB_DIR}/shell.html
  # SHELL: keeps the repeated flag, which CMake would merge.
  "SHELL:--pre-js ${SIP_WEB_BUILD_JS}"
  "SHELL:--pre-js ${SIP_WEB_DIR}/page.js"
  "SHELL:--pre-js ${SIP_WEB_DIR}/load.js"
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
             ${SIP_WEB_DIR}/load.js ${SIP_WEB_BUILD_JS} ${SIP_WEB_DIR}/library-functions.json)

# The page's one icon, the game's own.
configure_file(${CMAKE_SOURCE_DIR}/packaging/com.sipstudio.drinks.svg ${CMAKE_BINARY_DIR}/favicon.svg COPYONLY)
# The icons of the installed page, from the desktop's icon.
set(SIP_WEB_ICONS)
foreach(size 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
                     COMMAND ${SIP_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                             ${CMAKE_SOURCE_DIR}/packaging/com.sipstudio.drinks.svg
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/com.sipstudio.drinks.svg VERBATIM)
  list(APPEND SIP_WEB_ICONS ${icon})
endforeach()

# The site the page is served from (build/web/site): the packs of content, every file named by its
# hash but the page, the manifest (portrait, full screen, its icons) and the service worker. The
# pictures and the music come in the second pack, after the first frame; the menu's first.
set(SIP_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(site_args)
foreach(m ${SIP_WEB_MAP})
  list(APPEND site_args --map ${m})
endforeach()
foreach(e ${SIP_WEB_EXCLUDE})
  list(APPEND site_args --exclude ${e})
endforeach()
foreach(l "/content/art/ui/*.png" "/content/art/backgrounds/*.png" "/content/art/*.png" "/content/sounds/background_music.*")
  list(APPEND site_args --later ${l})
endforeach()
# Except the pictures the boot and loading scenes draw (a test holds the list to them).
file(STRINGS ${SIP_WEB_DIR}/first-pictures.txt first_pictures REGEX "^[^#]")
foreach(picture ${first_pictures})
  string(REGEX REPLACE "\\.svg$" "" base ${picture})
  list(APPEND site_args --first /content/art/${base}@*.png)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SIP_WEB_DIR}/first-pictures.txt)
foreach(i ${SIP_WEB_ICONS})
  list(APPEND site_args --hashed-static ${i})
endforeach()
add_custom_target(sip_web_site ALL
                  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/site.py --build ${CMAKE_BINARY_DIR}
                          --out ${SIP_WEB_SITE} ${site_args} --static ${SIP_WEB_DIR}/manifest.webmanifest
                          --static ${CMAKE_BINARY_DIR}/favicon.svg
                          --service-worker ${SIP_WEB_DIR}/sw.js
                  DEPENDS sipstudio ${SIP_WEB_ICONS} ${SIP_WEB_DIR}/sw.js ${SIP_WEB_DIR}/manifest.webmanifest
                          ${CMAKE_SOURCE_DIR}/tools/web/site.py
                  COMMENT "The page's site folder" VERBATIM)
add_dependencies(sip_web_site sip_web_fonts sip_web_sounds sip_web_art)
