# The engine as a package for other games: one target, Vorn2d::vorn2d, that links the engine's
# layers (from the host up to the tile maps) and brings their libraries along. The same target
# exists in the tree (add_subdirectory, FetchContent) and installed (find_package(Vorn2d)).
# `cmake --install` puts the engine in its own component, vorn2d: the layers' libraries, their
# headers under include/vorn2d (with the paths they have from the project's root, so
# #include "engine/Vorn2dEngine.h" reads the same everywhere), Vorn2dConfig.cmake with its
# version file, and vorn2d.pc.
include(CMakePackageConfigHelpers)

set(VORN2D_LAYERS korvane_host korvane_win korvane_gdi korvane_ddraw korvane_dinput korvane_dsound
                  korvane_forms korvane_display korvane_sound korvane_base korvane_rotation
                  korvane_engine korvane_map)

add_library(korvane_vorn2d INTERFACE)
set_target_properties(korvane_vorn2d PROPERTIES EXPORT_NAME vorn2d)
target_link_libraries(korvane_vorn2d INTERFACE ${VORN2D_LAYERS})
target_compile_features(korvane_vorn2d INTERFACE cxx_std_20)
if(KORVANE_SANITIZE)
  # Libraries built with the sanitizers need their runtime in every program linking them.
  target_link_options(korvane_vorn2d INTERFACE -fsanitize=address,undefined)
endif()
add_library(Vorn2d::vorn2d ALIAS korvane_vorn2d)

set(VORN2D_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vorn2d)
install(TARGETS ${VORN2D_LAYERS} korvane_vorn2d EXPORT Vorn2dTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT vorn2d)
install(EXPORT Vorn2dTargets NAMESPACE Vorn2d:: DESTINATION ${VORN2D_CMAKE_DIR}
        COMPONENT vorn2d)

# Each layer's headers, from its folder and sub-folders. The internals that no public header
# includes stay behind: the parts' *Internal.h, DirectDraw's blit kernels, the SDL host's own.
foreach(layer IN LISTS VORN2D_LAYERS)
  get_target_property(folder ${layer} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
  install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vorn2d/${relative}
          COMPONENT vorn2d
          FILES_MATCHING PATTERN "*.h"
          PATTERN "*Internal.h" EXCLUDE
          PATTERN "BltKernels.h" EXCLUDE
          PATTERN "SdlHost.h" EXCLUDE
          PATTERN "SdlGamepad.h" EXCLUDE
          PATTERN "SdlAudio.h" EXCLUDE
          PATTERN "Scaling.h" EXCLUDE)
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Vorn2dConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/Vorn2dConfig.cmake
                              INSTALL_DESTINATION ${VORN2D_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Vorn2dConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Vorn2dConfig.cmake ${PROJECT_BINARY_DIR}/Vorn2dConfigVersion.cmake
        DESTINATION ${VORN2D_CMAKE_DIR} COMPONENT vorn2d)

# pkg-config: the layers in link order (users first), the libraries they use as private needs,
# so `pkg-config --static --libs vorn2d` gives a complete link line.
set(VORN2D_PC_LIBS "")
foreach(layer korvane_map korvane_engine korvane_display korvane_sound korvane_rotation
              korvane_base korvane_dinput korvane_dsound korvane_ddraw korvane_forms korvane_gdi
              korvane_win korvane_host)
  string(APPEND VORN2D_PC_LIBS " -l${layer}")
endforeach()
# Found from where the file lies, so the installation may be moved or made with --prefix.
file(RELATIVE_PATH VORN2D_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/vorn2d.pc.in ${PROJECT_BINARY_DIR}/vorn2d.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vorn2d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT vorn2d)
