# The browser build (configured by tools/web.sh through emcmake). The libraries come from the
# prefix that tools/web.sh builds from Debian's sources; their static targets stand in for the
# names the desktop build links. The page itself (index.html, manifest, service worker) is put
# together by tools/web.sh around the program made here.

set(TB_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(TB_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# This SDL2_image decodes PNG with its built-in stb_image, yet its CMake file still asks for
# libpng, which nothing links: an empty stand-in answers for it.
add_library(PNG::PNG INTERFACE IMPORTED)
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# The game reports a missing scene reference by throwing, so exceptions must work; the browser's
# own exception handling is smaller and faster than emulating it in JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# This emscripten's C++ library has coroutines only under std::experimental: a small header maps
# them into std, and the compiler's notice about the old namespace is expected.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The program for the page: memory that grows with the screens, and the few functions the page
# calls. The assets are not linked in: tools/web-site.py packs them screen by screen, and the
# page writes each pack into the program's file system as it arrives.
function(tb_web_program target)
  file(WRITE ${CMAKE_BINARY_DIR}/sdl-runtime-functions.json
       "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency"
    # What SDL's sound and timers call in the JavaScript runtime (the names start with "$",
    # which no quoting carries through CMake, Ninja and the shell alike: hence a file).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-runtime-functions.json"
    -sMIN_WEBGL_VERSION=1)
endfunction()
