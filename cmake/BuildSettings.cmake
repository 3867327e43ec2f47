# Build settings: secrets, keys, service identifiers and addresses. Each is a cache variable
# with the documented value as default, compiled into one generated header that only
# platform/BuildSettings.cpp reads. The record passwords have no run-time override (a stray
# value would make every stored record unreadable); the others may be overridden by the
# environment variable of the same name (platform/BuildSettings.h).
set(RIPEN_STATE_PASSWORD "plorvanduke" CACHE STRING "Password of the stored progress and statistics records")
set(RIPEN_SETTINGS_PASSWORD "lumbrakDovetrine" CACHE STRING "Password of the stored settings record")
mark_as_advanced(RIPEN_STATE_PASSWORD RIPEN_SETTINGS_PASSWORD)
set(RIPEN_TWITTER_URL "https://twitter.com/quillmoorgames" CACHE STRING "The studio's page on Twitter")
set(RIPEN_FACEBOOK_URL "https://www.facebook.com/quillmoorgames" CACHE STRING "The studio's page on Facebook")
set(RIPEN_PRIVACY_POLICY_URL "https://quillmoor.games/privacy" CACHE STRING "The studio's privacy policy page")
set(RIPEN_CONTACT_URL "https://quillmoor.games/contact" CACHE STRING "The studio's contact page")
set(RIPEN_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "Folder of the game's sounds and other asset files")

configure_file(${PROJECT_SOURCE_DIR}/cmake/GeneratedBuildSettings.h.in
  ${PROJECT_BINARY_DIR}/generated/ripen/GeneratedBuildSettings.h @ONLY)
add_library(ripen_build_settings INTERFACE)
target_include_directories(ripen_build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
