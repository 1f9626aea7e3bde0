# `make package`: a Debian package of the native build made with CPack, from
# the install rules of Install.cmake. Dependencies come from the binaries
# (dpkg-shlibdeps). The two X libraries that zentaku-keys --send loads at run
# time are not linked, so dpkg-shlibdeps cannot see them: they are named as
# recommendations. The pre-build script adds what Debian policy wants in a
# package beyond the installed tree (compressed man pages, the copyright
# file and a changelog).
if(WIN32)
  return()
endif()

# The address is a placeholder (example.org): the project has none of its own
# yet. A distributor sets their own.
set(ZENTAKU_MAINTAINER "Zentaku developers <zentaku@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentaku)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the version: packaging/debian/changelog
# names the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "${ZENTAKU_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# XTest for sending keys, MeCab and IPADIC for reading kanji: loaded at run
# time, so recommended rather than depended on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libx11-6, libxtst6, libmecab2, mecab-ipadic-utf8")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "romaji to Fujitsu FM-7 kana keystrokes")
# The extended description; CPack puts the summary above it as the synopsis
# and indents every line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zentaku shows which keys of a PC keyboard type a romaji text as kana on the
JIS kana keyboard of a Fujitsu FM-7, for use with an FM-7 emulator that maps
PC keys to FM-7 keys by their position. zentaku is the window program;
zentaku-keys converts on the command line and can type the keys into the
emulator's window itself.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageExtras.cmake)
set(ZENTAKU_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_ZENTAKU_PACKAGING_SOURCE ${ZENTAKU_PACKAGING_SOURCE})
include(CPack)
