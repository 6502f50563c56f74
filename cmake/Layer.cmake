# glintor_layer(NAME DIRS dir... [EXCLUDE file...] [PUBLIC targets...] [PRIVATE targets...])
# One static library per layer, made of every .c/.cpp below the given folders.
# Sources are globbed so that a new class is one new file pair and nothing else.
# PUBLIC dependencies are what the layer's headers expose to the layers above; PRIVATE
# ones are linked but their include paths stay inside the layer (scripts/check-includes
# checks both the includes and the compile flags).
function(glintor_layer name)
  cmake_parse_arguments(LAYER "" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS LAYER_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS LAYER_EXCLUDE)
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
  else()
    # A layer with no sources yet still carries its include path and public dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${LAYER_PUBLIC})
  endif()
endfunction()
