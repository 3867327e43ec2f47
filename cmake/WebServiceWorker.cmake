# Writes the page's service worker (OUTPUT) from TEMPLATE: the build's version is made of the
# hashes of the page's files (FILES, relative to PAGE_DIR), so any change to them is a new
# worker with a new cache.
set(hashes "")
set(listed "\"./\"")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${hash}")
  string(APPEND listed ", \"${file}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 RIPEN_PAGE_VERSION)
set(RIPEN_PAGE_FILES "${listed}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
