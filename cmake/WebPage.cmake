# The page around the web build: web/ is copied next to the linked cardsmith.js, and the service
# worker is stamped with a hash of every file it caches (cmake/WebPageStamp.cmake).
#   include(WebPage)
#   cs_web_page(cardsmith)
# The copy runs after each link of the target, and again when a file of web/ changes (the
# <target>_web_page target, part of ALL), so a page edit needs no relink of the game.
include_guard(GLOBAL)

set(CS_WEB_PAGE_DIR "${CMAKE_CURRENT_LIST_DIR}/../web" CACHE PATH "The web page's sources")
set(CS_WEB_PAGE_STAMP "${CMAKE_CURRENT_LIST_DIR}/WebPageStamp.cmake")
# Every file the page needs, relative to web/; the service worker caches these and the game's.
set(CS_WEB_PAGE_FILES
    index.html
    cardsmith-page.js
    manifest.webmanifest
    icons/icon.svg
    icons/icon-maskable.svg
    icons/icon-192.png
    icons/icon-512.png
    icons/icon-maskable-192.png
    icons/icon-maskable-512.png
    icons/apple-touch-icon.png)

function(cs_web_page target)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(NOT name STREQUAL "cardsmith")
    message(FATAL_ERROR "cs_web_page(${target}): the page loads cardsmith.js, but the target links ${name}.js")
  endif()
  get_filename_component(src "${CS_WEB_PAGE_DIR}" ABSOLUTE)
  set(sources "${src}/sw.js")
  foreach(f IN LISTS CS_WEB_PAGE_FILES)
    if(NOT EXISTS "${src}/${f}")
      message(FATAL_ERROR "cs_web_page: ${src}/${f} is missing (icons: content/art/source/gen_web_icons.py)")
    endif()
    list(APPEND sources "${src}/${f}")
  endforeach()

  set(out "$<TARGET_FILE_DIR:${target}>")
  set(cached ${CS_WEB_PAGE_FILES} cardsmith.js cardsmith.wasm cardsmith.data)
  list(JOIN cached "|" cached)
  set(commands)
  foreach(f IN LISTS CS_WEB_PAGE_FILES)
    get_filename_component(dir "${f}" DIRECTORY)
    if(dir)
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory "${out}/${dir}")
    endif()
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}/${f}" "${out}/${f}")
  endforeach()
  list(APPEND commands COMMAND ${CMAKE_COMMAND} "-DDIR=${out}" "-DSW=${src}/sw.js" "-DFILES=${cached}"
       -P "${CS_WEB_PAGE_STAMP}")

  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
  # The output folder is the target's, which an OUTPUT cannot name: a stamp file stands for it.
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_web_page.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${sources} "${CS_WEB_PAGE_STAMP}" ${target}
    COMMENT "Web page next to ${name}.js"
    VERBATIM)
  add_custom_target(${target}_web_page ALL DEPENDS "${stamp}")
endfunction()
