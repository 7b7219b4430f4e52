# Installs what a desktop user gets: the two programs, the desktop entry, the icons, the manual pages.
include(GNUInstallDirs)

foreach(program vantrel vantrel-fit)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(VANTREL_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../resources)
# The manual pages carry the version of project(VERSION).
foreach(page vantrel.1 vantrel-fit.1)
  configure_file(${VANTREL_RESOURCE_DIR}/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
endforeach()
set(VANTREL_ICON_SIZES 16 24 32 48 64 128 256)

if(TARGET vantrel)
  install(FILES ${VANTREL_RESOURCE_DIR}/vantrel.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size IN LISTS VANTREL_ICON_SIZES)
    install(FILES ${VANTREL_RESOURCE_DIR}/icons/vantrel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vantrel.png)
  endforeach()
  install(FILES ${VANTREL_RESOURCE_DIR}/vantrel.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_BINARY_DIR}/man/vantrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET vantrel-fit)
  install(FILES ${PROJECT_BINARY_DIR}/man/vantrel-fit.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
