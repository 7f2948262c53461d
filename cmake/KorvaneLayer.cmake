# korvane_layer(<target> [SUBDIRS <folder>...]): one layer's static library, made of every .cpp
# file of the calling folder (and of the given sub-folders) except a program's main.cpp. Its
# headers are included by their path from the project's root, so that folder is the include
# directory every user of the layer gets in the tree; installed, the headers keep those paths
# under include/vorn2d (see Vorn2dPackage.cmake).
include(GNUInstallDirs)
# The project's root, wherever the including project is (the browser build includes this too).
get_filename_component(KORVANE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(korvane_layer target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${KORVANE_SOURCE_ROOT}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vorn2d>)
endfunction()
