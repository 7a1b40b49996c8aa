# SPDX-License-Identifier: MIT
# Writes the page's service worker (cmake -P): every file of the site folder but the worker
# itself, and a cache name made from their content, so that any change to any file makes a new
# cache. Usage: cmake -DSITE=folder -DTEMPLATE=sw.js.in -P SiteWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listing "")
set(names "'./'")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} sum)
    string(APPEND listing "${file} ${sum}\n")
    string(APPEND names ", '${file}'")
endforeach()
string(SHA256 KRELLIX_SITE_HASH "${listing}")
string(SUBSTRING ${KRELLIX_SITE_HASH} 0 16 KRELLIX_SITE_HASH)
set(KRELLIX_SITE_FILES "[${names}]")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
