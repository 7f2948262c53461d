# korvane_embed_resources(<target> <file>...)
# Embeds each file into <target> as a named resource (its file name, e.g. "Life.bmp"), which
# LoadImage finds before any file of that name. The files may be produced by the build itself:
# the source is generated at build time and regenerated when a file changes.
set(KORVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)

function(korvane_embed_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(files "")
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  string(REPLACE ";" "|" joined "${files}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${joined}" -P ${KORVANE_EMBED_SCRIPT}
    DEPENDS ${files} ${KORVANE_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
