# Install rules: the two programs in bin/ and, for desktops that follow the
# freedesktop conventions, the menu entry, the icons and the man pages in
# share/. The Windows build installs the programs alone (icon, version
# information and manifest are inside the .exe files); packaging/package-windows
# adds the texts of packaging/windows/ and the licences for its zip.
include(GNUInstallDirs)

set(ZENTAKU_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS zentaku zentaku-keys RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT WIN32)
  install(FILES ${ZENTAKU_PACKAGING_DIR}/zentaku.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${ZENTAKU_PACKAGING_DIR}/icons/hicolor/${size}x${size}/zentaku.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${ZENTAKU_PACKAGING_DIR}/man/zentaku.1 ${ZENTAKU_PACKAGING_DIR}/man/zentaku-keys.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
