# `cpack` (through tools/package.sh, which configures with TB_DEBIAN) makes a Debian package of
# the installed game. Its dependencies are worked out by dpkg-shlibdeps from the libraries the
# program really links, so they name the Debian packages of SDL2, its image, mixer and font
# libraries, and Box2D; the text font comes from fonts-dejavu-core.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumblebrook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tumblebrook developers <developers@tumblebrook.invalid>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tumblebrook.invalid/")
if(TB_DEBIAN)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household mini-games for young children")
set(CPACK_PACKAGE_DESCRIPTION
  "A touch-screen game for small children: pick one of four family
characters, then help at home in nine little mini-games - bake a cake,
mend the doghouse, clean the fridge, lay the table, plant a seed, tidy
the room, care for the dog, clean the toilet and wash the dishes.
Drag the tools and tap the buttons; the game answers with pictures,
voices, sounds and sparkles, and remembers every finished chore.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
