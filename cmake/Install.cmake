# Where an installed system keeps things. Two components: "client" (what a shop PC gets) and
# "demo" (the demo host, its servers and data, for training and trials).
include(GNUInstallDirs)

set(TAGO_DIST ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS tago-client tago-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT client)
install(FILES ${TAGO_DIST}/tago-client.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT client)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${TAGO_DIST}/icons/tago-client-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tago-client.png COMPONENT client)
endforeach()
install(FILES ${TAGO_DIST}/icons/tago-client.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT client)

configure_file(${TAGO_DIST}/id.tago.client.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/dist/id.tago.client.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/id.tago.client.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT client)

# The programs' data folder; the client counts as installed when it exists beside bin/.
install(FILES ${TAGO_DIST}/site.ini.template DESTINATION ${CMAKE_INSTALL_DATADIR}/tago
  COMPONENT client)

# Manual pages and the package's documents, compressed as Debian keeps them.
set(tago_compressed)
foreach(page tago-client.1 tago-tool.1 tago-demo.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/${page}.gz
    COMMAND gzip -9n -c ${TAGO_DIST}/man/${page} > ${PROJECT_BINARY_DIR}/dist/${page}.gz
    DEPENDS ${TAGO_DIST}/man/${page} VERBATIM)
  list(APPEND tago_compressed ${PROJECT_BINARY_DIR}/dist/${page}.gz)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/dist/tago-client.1.gz ${PROJECT_BINARY_DIR}/dist/tago-tool.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT client)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/changelog.gz
  COMMAND gzip -9n -c ${TAGO_DIST}/changelog > ${PROJECT_BINARY_DIR}/dist/changelog.gz
  DEPENDS ${TAGO_DIST}/changelog VERBATIM)
list(APPEND tago_compressed ${PROJECT_BINARY_DIR}/dist/changelog.gz)
add_custom_target(tago_dist_files ALL DEPENDS ${tago_compressed})

foreach(component client demo)
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/tago-${component})
  install(FILES ${TAGO_DIST}/copyright ${PROJECT_BINARY_DIR}/dist/changelog.gz
    DESTINATION ${doc} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/site-profile.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tago-client COMPONENT client)

# The demo: its programs, the launcher, and the data it serves (read-only; the launcher copies
# what it changes into the user's demo folder).
if(TARGET tago-demo-host)
  install(TARGETS tago-demo-host tago-demo-web RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT demo)
  install(PROGRAMS ${TAGO_DIST}/tago-demo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
  # One page for the launcher and the two servers it starts.
  install(FILES ${PROJECT_BINARY_DIR}/dist/tago-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT demo)
  foreach(program tago-demo-host tago-demo-web)
    install(FILES ${PROJECT_BINARY_DIR}/dist/tago-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      RENAME ${program}.1.gz COMPONENT demo)
  endforeach()
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/sim/demo.sh ${PROJECT_SOURCE_DIR}/sim/ftp/ftp_server.py
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tago-demo COMPONENT demo)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/sim/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tago-demo/data
    COMPONENT demo
    PATTERN "update-signing" EXCLUDE
    PATTERN "*.sh" EXCLUDE)
endif()
