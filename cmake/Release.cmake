# SPDX-License-Identifier: MIT
# The version and the release date are set once, in the newest entry of debian/changelog (`dch`
# writes it); CHANGELOG.md's newest release heading follows it, which a test checks. Read here,
# before project(), so that the build, the package and the page all name the same release.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog _changelog)
list(GET _changelog 0 _first)
if(NOT _first MATCHES "^krellix-vorn \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "debian/changelog: the newest entry names no version: ${_first}")
endif()
set(KRELLIX_VERSION ${CMAKE_MATCH_1})

# The entry's trailer, " -- Name <address>  Sat, 12 Dec 2026 12:00:00 +0000", gives the date.
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(_line IN LISTS _changelog)
    if(_line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        list(FIND _months ${CMAKE_MATCH_2} _month)
        math(EXPR _month "${_month} + 1")
        set(_day ${CMAKE_MATCH_1})
        foreach(_part _month _day)
            string(LENGTH "${${_part}}" _length)
            if(_length EQUAL 1)
                set(${_part} "0${${_part}}")
            endif()
        endforeach()
        set(KRELLIX_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${_day}")
        break()
    endif()
endforeach()
if(NOT KRELLIX_RELEASE_DATE)
    message(FATAL_ERROR "debian/changelog: the newest entry has no trailer with a date")
endif()
