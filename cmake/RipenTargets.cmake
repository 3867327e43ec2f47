# Helpers that give every target of the project the same compiler settings.

function(ripen_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Werror)
  # g++ 12 reports false -Wrestrict warnings inside std::string at -O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A piece whose browser version differs has two sources beside each other: X.cpp for the
# desktop and X.web.cpp for the browser; each build keeps its own. The desktop pieces listed
# here have no browser version: the web build goes without them.
set(RIPEN_DESKTOP_ONLY_SOURCES platform/DesktopNotificationPresenter.cpp platform/CurlLibrary.cpp)
function(ripen_select_backend_sources list_name)
  set(kept)
  foreach(source ${${list_name}})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(EMSCRIPTEN AND relative IN_LIST RIPEN_DESKTOP_ONLY_SOURCES)
      continue()
    endif()
    if(source MATCHES "\\.web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND kept ${source})
      endif()
    else()
      string(REGEX REPLACE "\\.cpp$" ".web.cpp" browser ${source})
      if(NOT EMSCRIPTEN OR NOT EXISTS ${browser})
        list(APPEND kept ${source})
      endif()
    endif()
  endforeach()
  set(${list_name} ${kept} PARENT_SCOPE)
endfunction()

# ripen_library(<name> [FOLDERS <folders...>] DEPENDS <libs...>): a static library named
# ripen_<name> from every .cpp of the folders (by default the one folder <name>); includes are
# written from the project root ("engine/log/Debug.h").
function(ripen_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${name})
  endif()
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  ripen_select_backend_sources(sources)
  set(target ripen_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    ripen_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# ripen_embed_asset(<target> <file> <name>): compiles the bytes of <file> into <target> as
# `extern const std::string_view ripen::assets::<name>`, regenerated when the file changes.
function(ripen_embed_asset target file name)
  set(output ${PROJECT_BINARY_DIR}/generated/assets/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DNAME=${name}
      -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
