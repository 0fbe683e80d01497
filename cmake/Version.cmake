# The version the game reports (--version, the log, the save's metadata): the project's, with the
# commit `git describe` names when the sources are a git checkout (read when CMake configures).
set(CS_VERSION "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE cs_git_describe
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE cs_git_rc)
  if(cs_git_rc EQUAL 0 AND NOT cs_git_describe STREQUAL "")
    set(CS_VERSION "${PROJECT_VERSION} (${cs_git_describe})")
  endif()
endif()
