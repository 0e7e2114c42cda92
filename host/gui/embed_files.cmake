# quorlin_embed_files(<target> SYMBOL <name> BASE <folder> FILES <file>...)
# Compiles the files into <target> as the host::gui::EmbeddedFileSet <name> (host/gui/embedded_files.h),
# named by their paths relative to BASE. The generated source is rebuilt when a file changes.
set(QUORLIN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_files_generate.cmake)

function(quorlin_embed_files target)
  cmake_parse_arguments(E "" "SYMBOL;BASE" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_SYMBOL}.cpp)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${E_SYMBOL}.files)
  set(lines "")
  foreach(f ${E_FILES})
    get_filename_component(abs ${f} ABSOLUTE)
    file(RELATIVE_PATH rel ${E_BASE} ${abs})
    string(APPEND lines "${abs}|${rel}\n")
    list(APPEND deps ${abs})
  endforeach()
  # Written only when it changes: the list is a dependency of the generated source, and rewriting
  # it on every configure would embed the files and relink their target again each time.
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL lines)
    file(WRITE ${list_file} "${lines}")
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${out} -DSYMBOL=${E_SYMBOL} -P ${QUORLIN_EMBED_SCRIPT}
    DEPENDS ${deps} ${list_file} ${QUORLIN_EMBED_SCRIPT}
    COMMENT "Embedding files as ${E_SYMBOL}")
  target_sources(${target} PRIVATE ${out})
endfunction()
