# `cmake --install` puts the game where a desktop finds it (GNUInstallDirs):
#   bin/ripen                                   the program
#   share/ripen/                                its assets (cmake/BuildSettings.cmake compiles in
#                                               the way there from bin/, so any prefix works)
#   share/applications/<id>.desktop             the desktop entry
#   share/metainfo/<id>.metainfo.xml            the AppStream metadata
#   share/icons/hicolor/<size>/apps/<id>.png    the icon (scripts/make-icon.py), and its SVG
set(RIPEN_APP_ID "games.quillmoor.ripen")
# The date of the release of PROJECT_VERSION, for the AppStream metadata: change both together.
set(RIPEN_RELEASE_DATE "2026-12-31")
set(RIPEN_SCREENSHOT_URL "https://quillmoor.games/ripen/screenshots" CACHE STRING
  "Where the published copies of docs/images/home.png and play.png are (AppStream screenshots)")

set(desktop_folder ${PROJECT_SOURCE_DIR}/desktop)
set(RIPEN_METAINFO_FILE ${PROJECT_BINARY_DIR}/desktop/${RIPEN_APP_ID}.metainfo.xml)
configure_file(${desktop_folder}/${RIPEN_APP_ID}.metainfo.xml.in ${RIPEN_METAINFO_FILE} @ONLY)

install(TARGETS ripen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The asset folders read at run time; the phrase table, the font map and the level text are
# compiled in (ripen_embed_asset).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/sounds ${PROJECT_SOURCE_DIR}/assets/social
  DESTINATION ${RIPEN_INSTALL_ASSET_DIR})
install(FILES ${desktop_folder}/${RIPEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RIPEN_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${desktop_folder}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
