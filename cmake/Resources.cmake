# zl_add_resource_module(<target> <script> <output-name>)
# Compiles a resource script with zrc at build time into ${ZL_BIN_DIR}/<output-name>
# (for example zlm044.dll), next to the program. A relative script path is
# taken from the calling directory. Images the script reads are tracked as
# dependencies, so changing one rebuilds the module.
function(zl_add_resource_module target script output)
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  endif()
  set(module ${ZL_BIN_DIR}/${output})
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${target}.d)
  add_custom_command(
    OUTPUT ${module}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZL_BIN_DIR}
    COMMAND zrc -d ${depfile} -o ${module} ${script}
    DEPENDS zrc ${script}
    DEPFILE ${depfile}
    COMMENT "Compiling resources ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${module})
endfunction()
