# SPDX-License-Identifier: MIT
# The game's name and credits, defined here once; its version and release date come from
# debian/changelog (cmake/Release.cmake). The code reads them from the generated header
# identity.h; the desktop entry, the metainfo and the manual pages are generated from their .in
# files in packaging/.
set(KRELLIX_NAME "Krellix Vorn")
set(KRELLIX_PROGRAM krellix-vorn)
set(KRELLIX_DEVELOPERS "The Krellix Vorn developers")
# What the game is, in one line: the desktop entry's comment and the page's description.
set(KRELLIX_SUMMARY "Bounce the ball off your blocker and knock out every block")
set(KRELLIX_DESCRIPTION "${KRELLIX_NAME}: ${KRELLIX_SUMMARY}. A ball-and-paddle game that plays \
in the browser, on a phone and offline.")
# The line under the side panel, and the two lines of the about box under the name.
set(KRELLIX_CREDIT_LINE "Made by the Krellix Vorn team")
set(KRELLIX_CREDIT_PROGRAMMING "Programmed by the Krellix Vorn developers")
set(KRELLIX_CREDIT_PICTURES "Pictures, sounds and levels made by the same small team")

# The name as the side panel's title shows it, its first word over the rest, and as one word, as
# the farewell box's title writes it.
string(REGEX MATCH "^([^ ]+) (.*)$" _ "${KRELLIX_NAME}")
set(KRELLIX_NAME_FIRST_WORD "${CMAKE_MATCH_1}")
set(KRELLIX_NAME_REST "${CMAKE_MATCH_2}")
string(REPLACE " " "" KRELLIX_NAME_JOINED "${KRELLIX_NAME}")

# The manual page's date is the release's month, as "December 2026".
string(REGEX MATCH "^([0-9]+)-([0-9]+)" _ "${KRELLIX_RELEASE_DATE}")
set(_months January February March April May June July August September October November
    December)
math(EXPR _month "${CMAKE_MATCH_2} - 1")
list(GET _months ${_month} _month_name)
set(KRELLIX_RELEASE_MONTH "${_month_name} ${CMAKE_MATCH_1}")

set(KRELLIX_GENERATED ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/src/identity.h.in ${KRELLIX_GENERATED}/identity.h @ONLY)
add_library(krellix_identity INTERFACE)
target_include_directories(krellix_identity INTERFACE ${KRELLIX_GENERATED})
