# The files the web page downloads in ripen.data, made smaller than the window's: the music as
# 4-bit IMA ADPCM (scripts/encode-ima-adpcm.py) and the fonts cut down to what the page can show
# (scripts/subset-fonts.py, which also checks that every phrase keeps its glyphs).

# The Python that has fontTools (Debian's fonttools package is for the system's python3, which
# another python3 earlier on the PATH may hide), or the first python3 when none has it.
function(ripen_fonttools_python out)
  find_program(path_python NAMES python3)
  set(first "")
  foreach(candidate ${path_python} /usr/bin/python3)
    if(NOT EXISTS ${candidate})
      continue()
    endif()
    if(NOT first)
      set(first ${candidate})
    endif()
    execute_process(COMMAND ${candidate} -c "import fontTools.subset" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} ${first} PARENT_SCOPE)
endfunction()

# The command that writes the page's fonts into `out_dir` and checks them, into `command_var`,
# and the files it reads, into `inputs_var`. The characters the code draws are the \uXXXX
# escapes of the sources of the libraries the page runs.
function(ripen_subset_fonts_command out_dir command_var inputs_var)
  ripen_fonttools_python(python)
  set(globs)
  foreach(folder engine platform foundation model services ui scene achievements social content app/web)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(script ${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py)
  set(tables ${PROJECT_SOURCE_DIR}/assets/fonts.json ${PROJECT_SOURCE_DIR}/assets/phrases.json)
  set(${command_var} ${python} ${script} ${tables} ${out_dir} ${sources} PARENT_SCOPE)
  set(${inputs_var} ${script} ${tables} ${sources} PARENT_SCOPE)
endfunction()

# Makes the page's data files for `target` and puts the emcc options that preload them, each at
# the path the game reads, into `preload_var`.
function(ripen_web_page_data target preload_var)
  ripen_fonttools_python(python)
  execute_process(COMMAND ${python} -c "import fontTools.subset" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The web build subsets its fonts with fontTools: scripts/install-deps --web installs it")
  endif()
  set(stage ${PROJECT_BINARY_DIR}/page-data)
  set(scripts ${PROJECT_SOURCE_DIR}/scripts)
  # (SHELL: keeps CMake from merging the repeated --preload-file.)
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/social@${RIPEN_ASSET_DIR}/social")
  set(made)

  # The music is most of the sounds; the effects are short and stay as they are.
  set(encoded_sounds audioSource)
  file(GLOB sounds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sounds/*.wav)
  foreach(sound ${sounds})
    get_filename_component(name ${sound} NAME_WE)
    set(shipped ${sound})
    if(name IN_LIST encoded_sounds)
      set(shipped ${stage}/sounds/${name}.wav)
      add_custom_command(OUTPUT ${shipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/sounds
        COMMAND ${python} ${scripts}/encode-ima-adpcm.py ${sound} ${shipped}
        DEPENDS ${sound} ${scripts}/encode-ima-adpcm.py
        COMMENT "Encoding ${name}.wav as IMA ADPCM for the page"
        VERBATIM)
    endif()
    list(APPEND made ${shipped})
    list(APPEND preload "SHELL:--preload-file ${shipped}@${RIPEN_ASSET_DIR}/sounds/${name}.wav")
  endforeach()

  set(font_json ${PROJECT_SOURCE_DIR}/assets/fonts.json)
  file(READ ${font_json} font_map)
  string(JSON font_root GET ${font_map} root)
  set(font_files)
  string(JSON font_count LENGTH ${font_map} fonts)
  math(EXPR font_last "${font_count} - 1")
  foreach(kind regular bold)
    string(JSON file GET ${font_map} fallback ${kind})
    list(APPEND font_files ${file})
    foreach(i RANGE ${font_last})
      string(JSON name MEMBER ${font_map} fonts ${i})
      string(JSON file GET ${font_map} fonts ${name} ${kind})
      list(APPEND font_files ${file})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES font_files)
  set(subsets)
  set(full_fonts)
  foreach(file ${font_files})
    list(APPEND subsets ${stage}/fonts/${file})
    list(APPEND full_fonts ${font_root}/${file})
    list(APPEND preload "SHELL:--preload-file ${stage}/fonts/${file}@${font_root}/${file}")
  endforeach()
  ripen_subset_fonts_command(${stage}/fonts subset_fonts subset_inputs)
  add_custom_command(OUTPUT ${subsets}
    COMMAND ${subset_fonts}
    DEPENDS ${subset_inputs} ${full_fonts}
    COMMENT "Cutting the fonts down to what the page shows"
    VERBATIM)
  list(APPEND made ${subsets})

  add_custom_target(${target}_data DEPENDS ${made})
  add_dependencies(${target} ${target}_data)
  # emcc packs the files at the link: a changed file links the page again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${made})
  set(${preload_var} ${preload} PARENT_SCOPE)
endfunction()
