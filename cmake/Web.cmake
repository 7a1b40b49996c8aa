# SPDX-License-Identifier: MIT
# The browser build (`make web`, configured with emcmake): the headless driver for node, and the
# page in build-web/site/, a folder that any static file server can serve as it is.

# The driver reads and writes the real standard streams, byte for byte, and exits with its
# status. Node's own fetch cannot load a wasm file by path, so the module is compiled at once.
target_link_options(krellix-vorn-script PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

set(KRELLIX_SITE ${CMAKE_BINARY_DIR}/site)
# The build's own helpers in node (emscripten's runtime): pictures as PNG, compressed copies.
find_program(KRELLIX_NODE node REQUIRED)
set(KRELLIX_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/src/runtime/web/page)
include(${PROJECT_SOURCE_DIR}/cmake/SiteFiles.cmake)

# The browser host, and the game on top of it.
add_library(krellix_web STATIC
    src/runtime/web/web_host.cpp
    src/runtime/web/web_runtime.cpp
    src/runtime/web/canvas_painter.cpp
    src/runtime/web/key_codes.cpp
)
target_link_libraries(krellix_web PUBLIC krellix_runtime)
add_executable(krellix-vorn-web src/web/main.cpp)
target_link_libraries(krellix-vorn-web PRIVATE krellix_game krellix_web)
# Emscripten writes the wasm and its loader beside the build; the page's copies are made below.
set(KRELLIX_WASM_DIR ${CMAKE_BINARY_DIR}/wasm)
set_target_properties(krellix-vorn-web PROPERTIES
    OUTPUT_NAME ${KRELLIX_PROGRAM}
    RUNTIME_OUTPUT_DIRECTORY ${KRELLIX_WASM_DIR})
# A handler that shows a message box waits for the player's answer: ASYNCIFY lets the wasm stack
# unwind into the browser's event loop and come back with the reply.
target_link_options(krellix-vorn-web PRIVATE
    -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=16777216
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    -sFILESYSTEM=0)

# Fonts: the faces the desktop draws with, from Debian's font packages (fonts-liberation,
# fonts-dejavu-core), with their licences.
find_file(KRELLIX_LIBERATION_DIR NAMES liberation liberation2
          PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(KRELLIX_DEJAVU_DIR NAMES dejavu
          PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(KRELLIX_FONTS
    ${KRELLIX_LIBERATION_DIR}/LiberationSans-Regular.ttf
    ${KRELLIX_LIBERATION_DIR}/LiberationSans-Bold.ttf
    ${KRELLIX_LIBERATION_DIR}/LiberationSerif-Regular.ttf
    ${KRELLIX_DEJAVU_DIR}/DejaVuSans.ttf
    ${KRELLIX_DEJAVU_DIR}/DejaVuSans-Bold.ttf
    ${KRELLIX_DEJAVU_DIR}/DejaVuSerif.ttf)
set(KRELLIX_FONT_LICENCES
    /usr/share/doc/fonts-liberation/copyright
    /usr/share/doc/fonts-dejavu-core/copyright)

# What the page shows before its wasm has come (the window's size and colour, its frame, the
# menu bar), and the texts and on-screen keys it has of the game, are read from the game's own
# tables by a small program run here under node.
add_executable(krellix-vorn-page-shell src/web/page_shell.cpp)
target_link_libraries(krellix-vorn-page-shell PRIVATE krellix_game krellix_headless krellix_web)
target_link_options(krellix-vorn-page-shell PRIVATE
    -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 -sFILESYSTEM=1)
# The page names the game and its program as cmake/Identity.cmake does.
set(site_files)
list(APPEND site_files ${KRELLIX_SITE}/index.html)
add_custom_command(OUTPUT ${KRELLIX_SITE}/index.html
    COMMAND ${CMAKE_COMMAND} -DNODE=${KRELLIX_NODE}
            -DSHELL=$<TARGET_FILE:krellix-vorn-page-shell>
            -DTEMPLATE=${KRELLIX_PAGE_SOURCE}/index.html -DOUTPUT=${KRELLIX_SITE}/index.html
            "-DKRELLIX_NAME=${KRELLIX_NAME}" -DKRELLIX_PROGRAM=${KRELLIX_PROGRAM}
            "-DKRELLIX_DESCRIPTION=${KRELLIX_DESCRIPTION}"
            -DKRELLIX_PAGE_STYLE=${KRELLIX_PAGE_STYLE}
            -DKRELLIX_PAGE_TOUCH_STYLE=${KRELLIX_PAGE_TOUCH_STYLE}
            -DKRELLIX_PAGE_MANIFEST=${KRELLIX_PAGE_MANIFEST} -DKRELLIX_PAGE_ICON=${KRELLIX_PAGE_ICON}
            -P ${PROJECT_SOURCE_DIR}/cmake/SitePage.cmake
    DEPENDS ${KRELLIX_PAGE_SOURCE}/index.html krellix-vorn-page-shell
            ${PROJECT_SOURCE_DIR}/cmake/SitePage.cmake ${PROJECT_SOURCE_DIR}/cmake/SiteFiles.cmake
    COMMENT "Writing the page with the window's frame and menu bar")
# The page's own scripts and emscripten's loader go out as one script: the first frame waits for
# one fetch, not eight.
set(page_scripts ${KRELLIX_PAGE_SCRIPTS} ${KRELLIX_PAGE_EXTRA_SCRIPTS})
# The page's tests load the scripts that show the game without the wasm, in the same order.
string(REPLACE ";" "\n" page_script_lines "${KRELLIX_PAGE_SCRIPTS}")
file(WRITE ${CMAKE_BINARY_DIR}/page-scripts.txt "${page_script_lines}\n")
list(TRANSFORM page_scripts PREPEND ${KRELLIX_PAGE_SOURCE}/)
list(APPEND site_files ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.js ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.wasm)
add_custom_command(OUTPUT ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.js ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.wasm
    COMMAND ${CMAKE_COMMAND} -E cat ${page_scripts} ${KRELLIX_WASM_DIR}/${KRELLIX_PROGRAM}.js
            > ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.js
    COMMAND ${CMAKE_COMMAND} -E copy ${KRELLIX_WASM_DIR}/${KRELLIX_PROGRAM}.wasm
            ${KRELLIX_SITE}/${KRELLIX_PROGRAM}.wasm
    DEPENDS ${page_scripts} krellix-vorn-web
    COMMENT "Writing the page's script")
set(KRELLIX_PAGE_FILES ${KRELLIX_PAGE_STYLE} ${KRELLIX_PAGE_TOUCH_STYLE} icons/krellix-vorn-192.png
    icons/krellix-vorn-512.png icons/krellix-vorn-maskable-512.png)
foreach(file IN LISTS KRELLIX_PAGE_FILES)
    list(APPEND site_files ${KRELLIX_SITE}/${file})
    add_custom_command(OUTPUT ${KRELLIX_SITE}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${KRELLIX_PAGE_SOURCE}/${file} ${KRELLIX_SITE}/${file}
        DEPENDS ${KRELLIX_PAGE_SOURCE}/${file})
endforeach()
# A BMP goes as a PNG of the same pixels (canvas.js asks for it by that name); the others as they
# are.
set(later_pictures)
foreach(picture IN LISTS KRELLIX_PICTURES)
    if(picture MATCHES "^(.*)\\.bmp$")
        set(sent ${CMAKE_MATCH_1}.png)
        set(making ${KRELLIX_NODE} ${PROJECT_SOURCE_DIR}/scripts/png-from-bmp.mjs)
    else()
        set(sent ${picture})
        set(making ${CMAKE_COMMAND} -E copy)
    endif()
    list(APPEND site_files ${KRELLIX_SITE}/pictures/${sent})
    if(picture IN_LIST KRELLIX_CHEAT_PICTURES)
        list(APPEND later_pictures pictures/${sent})
    endif()
    add_custom_command(OUTPUT ${KRELLIX_SITE}/pictures/${sent}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KRELLIX_SITE}/pictures
        COMMAND ${making} ${PROJECT_SOURCE_DIR}/assets/${picture} ${KRELLIX_SITE}/pictures/${sent}
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/${picture} ${PROJECT_SOURCE_DIR}/scripts/png-from-bmp.mjs)
endforeach()
# Each face keeps only the characters the page can draw with it: every text of the game is
# printable ASCII, and the menus mark the checked item and a sub-menu. The names (with the
# copyright and licence) and the layout features stay as they are. They go as WOFF2 (fonttools
# writes it with Debian's python3-brotli).
find_program(KRELLIX_PYFTSUBSET pyftsubset REQUIRED)
set(KRELLIX_FONT_CHARACTERS U+0020-007E,U+2713,U+25B8)
foreach(font IN LISTS KRELLIX_FONTS)
    get_filename_component(name ${font} NAME_WE)
    set(name ${name}.woff2)
    list(APPEND site_files ${KRELLIX_SITE}/fonts/${name})
    add_custom_command(OUTPUT ${KRELLIX_SITE}/fonts/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KRELLIX_SITE}/fonts
        COMMAND ${KRELLIX_PYFTSUBSET} ${font} --unicodes=${KRELLIX_FONT_CHARACTERS}
                "--name-IDs=*" "--name-languages=*" "--layout-features=*" "--drop-tables+=FFTM"
                --notdef-outline --flavor=woff2 --output-file=${KRELLIX_SITE}/fonts/${name}
        DEPENDS ${font}
        COMMENT "Subsetting ${name}")
endforeach()
foreach(licence IN LISTS KRELLIX_FONT_LICENCES)
    get_filename_component(package ${licence} DIRECTORY)
    get_filename_component(package ${package} NAME)
    list(APPEND site_files ${KRELLIX_SITE}/fonts/${package}.copyright)
    add_custom_command(OUTPUT ${KRELLIX_SITE}/fonts/${package}.copyright
        COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${KRELLIX_SITE}/fonts/${package}.copyright
        DEPENDS ${licence})
endforeach()
list(APPEND site_files ${KRELLIX_SITE}/${KRELLIX_PAGE_ICON})
add_custom_command(OUTPUT ${KRELLIX_SITE}/${KRELLIX_PAGE_ICON}
    COMMAND ${CMAKE_COMMAND} -E copy
            ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/32x32/apps/krellix-vorn.png
            ${KRELLIX_SITE}/${KRELLIX_PAGE_ICON}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/32x32/apps/krellix-vorn.png)
list(APPEND site_files ${KRELLIX_SITE}/LICENSE)
add_custom_command(OUTPUT ${KRELLIX_SITE}/LICENSE
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${KRELLIX_SITE}/LICENSE
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
# The web app manifest carries the game's name.
configure_file(${KRELLIX_PAGE_SOURCE}/${KRELLIX_PAGE_MANIFEST}.in
               ${KRELLIX_SITE}/${KRELLIX_PAGE_MANIFEST} @ONLY)
list(APPEND site_files ${KRELLIX_SITE}/${KRELLIX_PAGE_MANIFEST})

# The service worker lists every other file with its hash, and names its cache after them. It
# keeps at once what a start needs; these only when the page first shows them: the faces of the
# menus' marks, the cheats' pictures, the installed app's icons and the licences.
set(KRELLIX_SITE_LATER "fonts/DejaVu*" ${later_pictures} "icons/*"
    LICENSE "fonts/*.copyright")
string(REPLACE ";" "," KRELLIX_SITE_LATER "${KRELLIX_SITE_LATER}")
# What an older build left in the folder (a face as TTF, a picture as BMP) goes first: the
# folder is the build's files and nothing else.
string(REPLACE "${KRELLIX_SITE}/" "" site_names "${site_files}")
file(WRITE ${CMAKE_BINARY_DIR}/site-files.txt "${site_names}")
add_custom_command(OUTPUT ${KRELLIX_SITE}/sw.js ${KRELLIX_SITE}/build.json
    COMMAND ${CMAKE_COMMAND} -DSITE=${KRELLIX_SITE} -DTEMPLATE=${KRELLIX_PAGE_SOURCE}/sw.js.in
            "-DLATER=${KRELLIX_SITE_LATER}" -DEXPECTED=${CMAKE_BINARY_DIR}/site-files.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/SiteWorker.cmake
    DEPENDS ${site_files} krellix-vorn-web ${KRELLIX_PAGE_SOURCE}/sw.js.in
            ${PROJECT_SOURCE_DIR}/cmake/SiteWorker.cmake
            ${KRELLIX_PAGE_SOURCE}/${KRELLIX_PAGE_MANIFEST}.in
    COMMENT "Listing the site's files for its service worker"
    VERBATIM)
# Last, the compressed copies of every text and wasm file, the worker's own included.
set(KRELLIX_SITE_COMPRESSED ${CMAKE_BINARY_DIR}/site-compressed.stamp)
add_custom_command(OUTPUT ${KRELLIX_SITE_COMPRESSED}
    COMMAND ${KRELLIX_NODE} ${PROJECT_SOURCE_DIR}/scripts/compress-site.mjs ${KRELLIX_SITE}
    COMMAND ${CMAKE_COMMAND} -E touch ${KRELLIX_SITE_COMPRESSED}
    DEPENDS ${site_files} ${KRELLIX_SITE}/sw.js ${PROJECT_SOURCE_DIR}/scripts/compress-site.mjs
    COMMENT "Compressing the site's text and wasm (brotli and gzip)")
add_custom_target(krellix-vorn-site ALL
    DEPENDS ${site_files} ${KRELLIX_SITE}/sw.js ${KRELLIX_SITE_COMPRESSED})
