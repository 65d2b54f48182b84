# Helpers that keep the per-directory lists short: sources are found by
# globbing, so adding a file never means editing a central list.

# zl_glob_sources(<out-var> <dir>...): all .cpp/.c files directly in each dir.
function(zl_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# zl_add_subdirectories(): add_subdirectory for every child holding a CMakeLists.txt.
function(zl_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
