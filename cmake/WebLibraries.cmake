# The browser build's libraries under the same target names the desktop finds through pkg-config:
# SDL2 and friends, FreeType and Box2D built by scripts/web into SIP_WEB_DEPS, the header-only
# libraries from Debian's own packages.
set(SIP_WEB_DEPS "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT SIP_WEB_DEPS OR NOT EXISTS "${SIP_WEB_DEPS}/.complete")
  message(FATAL_ERROR "The web preset builds through scripts/web, which makes its libraries first "
                      "(SIP_WEB_DEPS='${SIP_WEB_DEPS}' holds no finished build)")
endif()

# Debian's header-only libraries, each through a folder of its own: the whole of /usr/include
# would put the host's C headers before emscripten's.
set(SIP_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${SIP_WEB_HEADERS})
foreach(dir nlohmann glm CLI tweeny)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/web installs its Debian package")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${SIP_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(sip_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${SIP_WEB_HEADERS})
endfunction()
sip_web_headers(nlohmann_json::nlohmann_json)
sip_web_headers(glm::glm)
sip_web_headers(CLI11::CLI11)

function(sip_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    if(NOT EXISTS ${SIP_WEB_DEPS}/lib/lib${lib}.a)
      message(FATAL_ERROR "${SIP_WEB_DEPS}/lib/lib${lib}.a is missing")
    endif()
    list(APPEND files ${SIP_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_include_directories(${name} SYSTEM INTERFACE ${SIP_WEB_DEPS}/include ${SIP_WEB_DEPS}/include/SDL2)
  target_link_libraries(${name} INTERFACE ${files})
endfunction()
sip_web_library(PkgConfig::BOX2D box2d)
sip_web_library(PkgConfig::SDL2 SDL2_mixer SDL2_ttf SDL2_image freetype SDL2)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Content errors are exceptions caught at start-up: WebAssembly's own (every browser of the last
# years has them), not emscripten's JavaScript ones, which route every call that may throw through
# JavaScript (a larger and slower program). clang 14 warns that its coroutines are the experimental
# ones; they are all it has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
option(SIP_WEB_WASM_EXCEPTIONS "Exceptions as WebAssembly's own, not through JavaScript" ON)
if(SIP_WEB_WASM_EXCEPTIONS)
  set(SIP_WEB_EXCEPTIONS -fwasm-exceptions)
else()
  set(SIP_WEB_EXCEPTIONS -fexceptions)
endif()
add_compile_options(${SIP_WEB_EXCEPTIONS})
add_link_options(${SIP_WEB_EXCEPTIONS})
# WebAssembly SIMD, with emscripten's SSE headers over it: the liquid's four-wide pair loops (written
# with SSE intrinsics) run four wide in the browser too, every lane as the one-wide form computes it.
option(SIP_WEB_SIMD "Build the browser build with WebAssembly SIMD" ON)
if(SIP_WEB_SIMD)
  add_compile_options(-msimd128 -msse2)
endif()
