# zl_add_help_file(<target> <source> <output-name>)
# Compiles a help source with zhc at build time into ${ZL_BIN_DIR}/<output-name>
# (for example zlm044.hlp), next to the program. A relative source path is
# taken from the calling directory.
function(zl_add_help_file target source output)
  if(NOT IS_ABSOLUTE ${source})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endif()
  set(library ${ZL_BIN_DIR}/${output})
  add_custom_command(
    OUTPUT ${library}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZL_BIN_DIR}
    COMMAND zhc -o ${library} ${source}
    DEPENDS zhc ${source}
    COMMENT "Compiling help ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${library})
endfunction()
