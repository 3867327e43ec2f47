# Build settings: secrets, keys, service identifiers and addresses. Each is a cache variable
# with the documented value as default, compiled into one generated header that only
# platform/BuildSettings.cpp reads. The record passwords have no run-time override (a stray
# value would make every stored record unreadable); the others may be overridden by the
# environment variable of the same name (platform/BuildSettings.h).
set(RIPEN_STATE_PASSWORD "plorvanduke" CACHE STRING "Password of the stored progress and statistics records")
set(RIPEN_SETTINGS_PASSWORD "lumbrakDovetrine" CACHE STRING "Password of the stored settings record")
set(RIPEN_AD_APP_KEY "7c2e9b04a1d8f3651e0c7a9b2d4f6e81c3a5b7d90e2f4a61" CACHE STRING
  "Application key of the ad-mediation service (48 lowercase hexadecimal digits)")
mark_as_advanced(RIPEN_STATE_PASSWORD RIPEN_SETTINGS_PASSWORD RIPEN_AD_APP_KEY)
set(RIPEN_TWITTER_URL "https://twitter.com/quillmoorgames" CACHE STRING "The studio's page on Twitter")
set(RIPEN_FACEBOOK_URL "https://www.facebook.com/quillmoorgames" CACHE STRING "The studio's page on Facebook")
set(RIPEN_FACEBOOK_PAGE_ID "quillmoorgames" CACHE STRING "Identifier of the studio's page on Facebook (the like flow)")
set(RIPEN_PRIVACY_POLICY_URL "https://quillmoor.games/privacy" CACHE STRING "The studio's privacy policy page")
set(RIPEN_CONTACT_URL "https://quillmoor.games/contact" CACHE STRING "The studio's contact page")
set(RIPEN_REMOTE_CONFIG_URL "https://config.quillmoor.games/ripen/remote-config.json" CACHE STRING
  "Where the remote configuration is fetched: an http(s) address or an absolute JSON file path; empty: off")
include(${CMAKE_CURRENT_LIST_DIR}/GameServicesIds.cmake)
set(RIPEN_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH
  "Folder of the game's sounds and other asset files for the program run from the build tree")
set(RIPEN_SOCIAL_GRAPH_URL "" CACHE STRING
  "Base address of the social network's graph service (profile pictures): http(s) or file:; empty: the pictures of the asset folder")
# The installed program finds its assets beside itself: from its folder (the last name of the
# install's bin folder) to the install's asset folder, relative, so that any prefix given to
# `cmake --install` works (cmake/Install.cmake installs them there).
include(GNUInstallDirs)
set(RIPEN_INSTALL_ASSET_DIR "${CMAKE_INSTALL_DATADIR}/ripen")
cmake_path(GET CMAKE_INSTALL_FULL_BINDIR FILENAME RIPEN_INSTALL_BIN_FOLDER)
file(RELATIVE_PATH RIPEN_INSTALL_ASSETS_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/ripen")

configure_file(${PROJECT_SOURCE_DIR}/cmake/GeneratedBuildSettings.h.in
  ${PROJECT_BINARY_DIR}/generated/ripen/GeneratedBuildSettings.h @ONLY)
add_library(ripen_build_settings INTERFACE)
target_include_directories(ripen_build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
