# The web build (emscripten, WebGL2, no threads): the libraries come from the prefix that
# scripts/web-deps builds from Debian's source packages (CS_WEB_DEPS); scripts/build web sets it.
if(NOT CS_WEB_DEPS OR NOT EXISTS "${CS_WEB_DEPS}/.stamps/complete")
  message(FATAL_ERROR "The web build needs CS_WEB_DEPS, the prefix scripts/web-deps builds "
                      "(\"${CS_WEB_DEPS}\" is not one); build with scripts/build web")
endif()
# A new prefix (new library versions): what the last configure found in the old one is forgotten.
if(CS_WEB_DEPS_USED AND NOT CS_WEB_DEPS_USED STREQUAL CS_WEB_DEPS)
  set(old_prefix "${CS_WEB_DEPS_USED}")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(var IN LISTS cached)
    string(FIND "${${var}}" "${old_prefix}" at)
    if(at EQUAL 0)
      unset(${var} CACHE)
    endif()
  endforeach()
endif()
set(CS_WEB_DEPS_USED "${CS_WEB_DEPS}" CACHE INTERNAL "The prefix the cached library paths come from")
list(PREPEND CMAKE_FIND_ROOT_PATH "${CS_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${CS_WEB_DEPS}")
# pkg-config sees the prefix alone, never the machine's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${CS_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# WebAssembly's own exceptions: the JavaScript emulation routes every call that may throw through
# the page and costs size and speed.
set(CS_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "How the web build throws (-fwasm-exceptions or -fexceptions)")
# Exceptions are caught (content and save errors are reported through them), and coroutines'
# symmetric transfer needs tail calls.
# Its libc++ has only the pre-standard coroutine header, which clang 14 calls deprecated.
add_compile_options(${CS_WEB_EXCEPTIONS} -mtail-call -Wno-deprecated-experimental-coroutine)
# The renderer uses WebGL 2 alone, no extension: turning on every one the browser offers costs
# 25 ms of the first frame in headless Chromium (one round trip to the GPU process each).
add_link_options(${CS_WEB_EXCEPTIONS} -mtail-call -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
                 -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
                 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
set(CS_BUILD_TESTS OFF)
set(CS_BUILD_BENCH OFF)

# What the page preloads into the browser's file system: the content the game reads and the
# fonts, at the paths the desktop build uses (scripts/web-data).
function(cs_web_preload target)
  set(staging "${CMAKE_BINARY_DIR}/web-data")
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  add_custom_command(OUTPUT "${staging}.stamp"
                     COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-data" "${staging}"
                     COMMAND ${CMAKE_COMMAND} -E touch "${staging}.stamp"
                     DEPENDS ${content_files} "${CMAKE_SOURCE_DIR}/scripts/web-data"
                     COMMENT "Preloaded files for the web build")
  add_custom_target(${target}_preload DEPENDS "${staging}.stamp")
  add_dependencies(${target} ${target}_preload)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${staging}.stamp")
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${staging}@/" -lidbfs.js -sFORCE_FILESYSTEM=1
                      "-sEXPORTED_FUNCTIONS=_main,_cs_web_query"
                      "-sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency")
  # index.html, cardsmith.js, .wasm and .data side by side at the top of the build folder.
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endfunction()
