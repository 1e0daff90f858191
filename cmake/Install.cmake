# Where `cmake --install` puts the game: the program in bin/, the assets under
# share/tumblebrook/, a manual page, and for desktops a menu entry, the icon at the sizes they
# ask for and the AppStream description that software centres show.
#
# TB_DEBIAN lays it out as the Debian package does (tools/package.sh): the program in games/
# (its section is games), the text font linked from fonts-dejavu-core rather than a copy of its
# own, and the package's copyright file and changelog in the documentation folder.
option(TB_DEBIAN "Lay the install out as the Debian package (with CMAKE_INSTALL_PREFIX /usr)" OFF)
if(TB_DEBIAN)
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "User executables (bin)" FORCE)
endif()
include(GNUInstallDirs)

set(TB_APP_ID com.wexlorin.tumblebrook)
set(TB_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/tumblebrook/assets)

# The installed program finds its assets from its own folder, whatever the prefix.
file(RELATIVE_PATH tb_assets_from_program ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tumblebrook/assets)
target_compile_definitions(tb_platform PRIVATE
  TB_INSTALLED_ASSETS_FROM_PROGRAM="${tb_assets_from_program}")

install(TARGETS tumblebrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT TB_DEBIAN)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TB_INSTALL_ASSETS_DIR}
          PATTERN README.md EXCLUDE)
else()
  # assets/fonts/default.ttf is an unchanged copy of DejaVu Sans Bold: the package links the
  # system's, which fonts-dejavu-core keeps up to date, with a relative link (both are in /usr).
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TB_INSTALL_ASSETS_DIR}
          PATTERN README.md EXCLUDE PATTERN default.ttf EXCLUDE PATTERN default.ttf.LICENSE.txt EXCLUDE)
  file(RELATIVE_PATH tb_font_link ${CMAKE_INSTALL_FULL_DATADIR}/tumblebrook/assets/fonts
       ${CMAKE_INSTALL_FULL_DATADIR}/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  install(CODE "
    set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TB_INSTALL_ASSETS_DIR}/fonts\")
    file(MAKE_DIRECTORY \"\${fonts}\")
    file(CREATE_LINK ${tb_font_link} \"\${fonts}/default.ttf\" SYMBOLIC)")

  # The changelog's newest entry must be this version, or the package would say otherwise.
  file(STRINGS ${CMAKE_SOURCE_DIR}/tools/package/changelog tb_changelog_head LIMIT_COUNT 1)
  if(NOT tb_changelog_head MATCHES "^tumblebrook \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "tools/package/changelog starts with \"${tb_changelog_head}\"; "
                        "its newest entry must be for version ${PROJECT_VERSION}")
  endif()
  set(changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/package/changelog
            ${CMAKE_BINARY_DIR}/doc/changelog
    COMMAND gzip -n -9 -f ${CMAKE_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/package/changelog VERBATIM)
  add_custom_target(tb_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${CMAKE_SOURCE_DIR}/tools/package/copyright ${changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/tools/package/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tumblebrook)
  # What Debian's own packaging strips besides the symbols: the compilers' version notes.
  add_custom_command(TARGET tumblebrook POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:tumblebrook> VERBATIM)
endif()

# The manual page, written from the program's own --help by help2man, so it never drifts.
# (Not in the sanitizer and fuzz builds, whose program is not one to install or to run at build
# time.)
find_program(TB_HELP2MAN help2man)
if(TB_HELP2MAN AND NOT EMSCRIPTEN AND NOT TB_SANITIZE AND NOT TB_FUZZ)
  set(manpage ${CMAKE_BINARY_DIR}/man/tumblebrook.6.gz)
  add_custom_command(OUTPUT ${manpage}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${TB_HELP2MAN} -DPROGRAM=$<TARGET_FILE:tumblebrook>
            -DINCLUDE=${CMAKE_SOURCE_DIR}/tools/package/tumblebrook.h2m -DOUT=${manpage}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS tumblebrook ${CMAKE_SOURCE_DIR}/tools/package/tumblebrook.h2m
            ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
  add_custom_target(tb_manpage ALL DEPENDS ${manpage})
  install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
elseif(TB_DEBIAN)
  message(FATAL_ERROR "the Debian package needs help2man for its manual page")
endif()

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
