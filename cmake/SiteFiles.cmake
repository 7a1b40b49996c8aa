# SPDX-License-Identifier: MIT
# The names of the page's own files (src/runtime/web/page/), written once: the browser build copies
# and lists them (cmake/Web.cmake), index.html links them (cmake/SitePage.cmake writes the names
# in), and the page's tests load its scripts in the same order (page-scripts.txt in the build).

# The scripts that show the game, in the order they run: page.js, last, makes the page from the
# others.
set(KRELLIX_PAGE_SCRIPTS imports.js accessibility.js layout.js canvas.js menus.js boxes.js keys.js
    save.js page.js)
# What the page adds around the game: the on-screen keys and the offline copy.
set(KRELLIX_PAGE_EXTRA_SCRIPTS touch.js offline.js)
set(KRELLIX_PAGE_STYLE krellix-vorn.css)
set(KRELLIX_PAGE_TOUCH_STYLE touch.css)
set(KRELLIX_PAGE_MANIFEST krellix-vorn.webmanifest)
set(KRELLIX_PAGE_ICON icon.png)
