# SPDX-License-Identifier: MIT
# Optimised builds, the package's among them, are hardened as Debian builds its own packages:
# stack protector, _FORTIFY_SOURCE (which needs optimisation), full RELRO with immediate
# binding, and a position-independent executable. The sanitizer and fuzz builds have checks of
# their own and stay as they are, and WebAssembly (`make web`) has no such things to harden.
set(KRELLIX_HARDENED OFF)
if(KRELLIX_SANITIZE OR KRELLIX_FUZZ OR EMSCRIPTEN)
    return()
endif()
set(KRELLIX_HARDENED ON)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KRELLIX_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        add_compile_options(${flag})
    endif()
endforeach()
add_link_options(-Wl,-z,relro -Wl,-z,now)
