# The web build's libraries: Debian's sources of the same libraries as the desktop's, built
# with emcc by scripts/web-deps into its cache folder (RIPEN_WEB_DEPS names another one). Each
# gets the imported target the desktop build finds, so the layers link the same way.
find_package(Threads REQUIRED)
if(NOT RIPEN_WEB_DEPS)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps
    OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/web-deps could not build the web build's libraries (see above)")
  endif()
  set(RIPEN_WEB_DEPS ${prefix} CACHE PATH "Folder of the web build's libraries (scripts/web-deps)")
endif()

# ripen_web_library(<target> <libraries...> [INCLUDE <folders...>]): the static libraries of the
# folder, with its headers (and those of the folders named).
function(ripen_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDE" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARG_UNPARSED_ARGUMENTS})
    list(APPEND files ${RIPEN_WEB_DEPS}/lib/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RIPEN_WEB_DEPS}/include;${ARG_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

ripen_web_library(SQLite::SQLite3 sqlite3)
ripen_web_library(PkgConfig::NETTLE nettle)
ripen_web_library(PNG::PNG png16 z)
ripen_web_library(nlohmann_json::nlohmann_json)
ripen_web_library(ICU::uc icuuc)
if(RIPEN_WITH_SDL)
  ripen_web_library(PkgConfig::SDL2 SDL2_ttf harfbuzz freetype SDL2 z INCLUDE ${RIPEN_WEB_DEPS}/include/SDL2)
endif()
# HTTP in the browser is its own (platform/HttpGet.web.cpp): nothing stands for libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)

# The unit tests' GoogleTest (preset web-tests): Debian's source of it (package googletest),
# built with emcc.
if(RIPEN_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "No installation of the web build's GoogleTest")
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
