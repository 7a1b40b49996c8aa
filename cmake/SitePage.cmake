# SPDX-License-Identifier: MIT
# Writes the page's index.html (cmake -P) with what it shows before the wasm has come: the client
# area at the window's size and colour, the "Controls" frame, and the menu bar's captions, as
# krellix-vorn-page-shell reads them from the game's tables. The wasm's first frame covers the
# same place at the same size, so nothing moves when it takes over. The texts the page says of
# the game (what a screen reader calls the playfield and the menu bar, the key hint, the page
# once the game is over, the button that saves the game and its file's name) and its on-screen
# keys come from the same program; the names of the
# page's own files from the build (cmake/SiteFiles.cmake).
# Usage: cmake -DNODE=node -DSHELL=page-shell.js -DTEMPLATE=index.html -DOUTPUT=file
#        -DKRELLIX_NAME=... -DKRELLIX_PROGRAM=... -DKRELLIX_DESCRIPTION=...
#        -DKRELLIX_PAGE_STYLE=... -DKRELLIX_PAGE_TOUCH_STYLE=... -DKRELLIX_PAGE_MANIFEST=...
#        -DKRELLIX_PAGE_ICON=... -P SitePage.cmake
execute_process(COMMAND ${NODE} ${SHELL} OUTPUT_VARIABLE lines RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "krellix-vorn-page-shell failed: ${status}")
endif()
# A text may hold a semicolon, CMake's list separator: it waits as another character meanwhile.
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(menus "")
set(touch_keys "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([a-zA-Z]+)=(.*)$")
        if(CMAKE_MATCH_1 STREQUAL "menu")
            list(APPEND menus "${CMAKE_MATCH_2}")
        elseif(CMAKE_MATCH_1 STREQUAL "touchKey")
            list(APPEND touch_keys "${CMAKE_MATCH_2}")
        else()
            string(REPLACE "${semicolon}" ";" value "${CMAKE_MATCH_2}")
            set(shell_${CMAKE_MATCH_1} "${value}")
        endif()
    endif()
endforeach()

# Text for HTML: the captions and the font are the game's own, but may hold any character.
function(escape_html out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The same buttons page.js builds for the top-level menus: "&File" underlines its F.
set(KRELLIX_EARLY_MENUS "")
foreach(caption IN LISTS menus)
    string(REPLACE "${semicolon}" ";" caption "${caption}")
    if(caption MATCHES "^([^&]*)&(.)(.*)$")
        escape_html(before "${CMAKE_MATCH_1}")
        escape_html(key "${CMAKE_MATCH_2}")
        escape_html(after "${CMAKE_MATCH_3}")
        set(shown "${before}<u>${key}</u>${after}")
    else()
        escape_html(shown "${caption}")
    endif()
    string(APPEND KRELLIX_EARLY_MENUS
        "<div class=\"menu\"><button type=\"button\" tabindex=\"-1\" role=\"menuitem\" "
        "aria-haspopup=\"menu\" aria-expanded=\"false\">${shown}</button></div>")
endforeach()

# The on-screen keys touch.js shows to a finger: "ArrowLeft 1 Left" is the key ArrowLeft, which
# repeats while held, and what a screen reader calls it.
set(KRELLIX_TOUCH_KEYS "")
foreach(key IN LISTS touch_keys)
    string(REPLACE "${semicolon}" ";" key "${key}")
    if(NOT key MATCHES "^([^ ]+) ([01]) (.+)$")
        message(FATAL_ERROR "krellix-vorn-page-shell: a touch key reads \"${key}\"")
    endif()
    escape_html(browser_key "${CMAKE_MATCH_1}")
    escape_html(key_name "${CMAKE_MATCH_3}")
    set(repeats "")
    if(CMAKE_MATCH_2 STREQUAL "1")
        set(repeats " data-repeats")
    endif()
    string(APPEND KRELLIX_TOUCH_KEYS
        "<button type=\"button\" tabindex=\"-1\" data-key=\"${browser_key}\"${repeats} "
        "aria-label=\"${key_name}\"></button>")
endforeach()
foreach(text playfield keyHint menuBar over startAgain saveGame saveGameHint savedGameFile)
    escape_html(shell_${text} "${shell_${text}}")
endforeach()
set(KRELLIX_PLAYFIELD "${shell_playfield}")
set(KRELLIX_KEY_HINT "${shell_keyHint}")
set(KRELLIX_MENU_BAR "${shell_menuBar}")
set(KRELLIX_OVER "${shell_over}")
set(KRELLIX_START_AGAIN "${shell_startAgain}")
set(KRELLIX_SAVE_GAME "${shell_saveGame}")
set(KRELLIX_SAVE_GAME_HINT "${shell_saveGameHint}")
set(KRELLIX_SAVED_GAME_FILE "${shell_savedGameFile}")

separate_arguments(frame UNIX_COMMAND "${shell_frame}")
list(GET frame 0 frame_left)
list(GET frame 1 frame_top)
list(GET frame 2 frame_width)
list(GET frame 3 frame_height)
separate_arguments(etch UNIX_COMMAND "${shell_etch}")
list(GET etch 0 etch_dark)
list(GET etch 1 etch_light)
escape_html(frame_caption "${shell_frameCaption}")
escape_html(frame_font "${shell_frameFont}")
set(KRELLIX_EARLY_CLIENT
    "width: ${shell_width}px; height: ${shell_height}px; background: ${shell_background}")
set(KRELLIX_EARLY_FORM "width: ${shell_width}px; height: ${shell_height}px")
string(CONCAT KRELLIX_EARLY_FRAME
    "<div id=\"early\" aria-hidden=\"true\" style=\"left: ${frame_left}px; top: ${frame_top}px; "
    "width: ${frame_width}px; height: ${frame_height}px; font: ${frame_font}; "
    "--etch-dark: ${etch_dark}; --etch-light: ${etch_light}; --face: ${shell_background}\">"
    "<span>${frame_caption}</span></div>")
# Until layout.js places the window, it stands where layout.js will put it on a mouse's screen
# that neither needs the playfield alone nor lets the window grow: centred, 24 px from the edges
# at least, under a 22 px menu bar; layout.js grows the window from 1.25 times its size. On any
# other screen it waits unseen, so that nothing seen moves when the game takes over.
math(EXPR least_width "${shell_width} + 2 * 24")
math(EXPR least_height "${shell_height} + 22 + 2 * 24")
math(EXPR grow_width "(${shell_width} * 125 + 99) / 100 + 2 * 24")
math(EXPR grow_height "(${shell_height} * 125 + 99) / 100 + 22 + 2 * 24")
math(EXPR narrow "${least_width} - 1")
math(EXPR low "${least_height} - 1")
string(CONCAT KRELLIX_EARLY_STYLE
    "#game:not(.placed) { left: max(24px, calc((100% - ${shell_width}px) / 2)); } "
    "@media (pointer: coarse), (max-width: ${narrow}px), (max-height: ${low}px), "
    "(min-width: ${grow_width}px) and (min-height: ${grow_height}px) "
    "{ #game:not(.placed) { visibility: hidden; } }")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
