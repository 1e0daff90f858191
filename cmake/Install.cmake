# Where `cmake --install` puts the game: the program in bin/, the assets under
# share/tumblebrook/, and for desktops a menu entry, the icon at the sizes they ask for and the
# AppStream description that software centres show.
include(GNUInstallDirs)

set(TB_APP_ID com.wexlorin.Tumblebrook)
set(TB_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/tumblebrook/assets)

# The installed program finds its assets from its own folder, whatever the prefix.
file(RELATIVE_PATH tb_assets_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tumblebrook/assets)
target_compile_definitions(tb_platform PRIVATE
  TB_INSTALLED_ASSETS_FROM_PROGRAM="${tb_assets_from_program}")

install(TARGETS tumblebrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TB_INSTALL_ASSETS_DIR}
        PATTERN README.md EXCLUDE)

if(UNIX AND NOT APPLE AND NOT EMSCRIPTEN)
  set(icon_svg ${CMAKE_SOURCE_DIR}/dist/${TB_APP_ID}.svg)
  add_executable(tb_render_icon ${CMAKE_SOURCE_DIR}/tools/icons/render_icon.cpp)
  target_link_libraries(tb_render_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
  set(icon_pngs)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/${TB_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND tb_render_icon ${icon_svg} ${size} ${png}
      DEPENDS tb_render_icon ${icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
  endforeach()
  add_custom_target(tb_icons ALL DEPENDS ${icon_pngs})

  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/${TB_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/${TB_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
