#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the game needs, when they are missing. The names are the same on
# Debian 12 and 13.
# Usage: scripts/install-deps.sh play|test|web|web-test|lint|dist|package [extra-package ...]
#   play      what building and playing need (`make run`)
#   test      that, and what the tests and benchmarks need (`make test`)
#   web       what the browser build needs (`make web`)
#   web-test  what its test in a real browser needs
#   lint      what `make lint` adds to the test group
#   dist      what packing the source tarball needs (`make dist`)
#   package   what building the Debian packages and checking them adds to the play group
#             (`make package`, `make release`, `make check-reproducible`)
set -euo pipefail

play=(
    cmake g++ make pkgconf
    qt6-base-dev libgl-dev libxcb1-dev
    # Without it the game is an X11 client on a Wayland desktop too.
    qt6-wayland
    fonts-liberation fonts-dejavu-core
    libcanberra-dev libasound2-dev sound-theme-freedesktop
)
test=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # The driver's table of unseen characters is checked against ICU.
    libicu-dev
    xvfb xauth
    # The key-to-screen benchmark presses keys through XTest; the start-up benchmark counts the
    # bytes to the X server and the instructions to the first frame.
    libxtst-dev strace valgrind
    # The Wayland test runs the game on a headless weston, and types into it through Xvfb.
    weston xdotool
    # The window changing size and going full screen, under a window manager that does both.
    openbox
    # A screen reader's view: the accessibility bus on a private session bus, read with pyatspi;
    # another window to take the focus (xmessage), and the window's pixels (xwd).
    at-spi2-core dbus python3-pyatspi x11-utils x11-apps
    desktop-file-utils appstream dpkg-dev file
    # hardening-check
    devscripts
)
web=(
    # Debian's emscripten brings its node; the page bundles the fonts the desktop draws with.
    emscripten
    fonts-liberation fonts-dejavu-core
    # pyftsubset cuts the fonts down to the characters the page draws.
    fonttools
    # fonttools writes WOFF2 with it.
    python3-brotli
)
web_test=(
    # Debian's Chromium, driven by puppeteer-core from npm (tests/web).
    chromium npm
)

dist=(git xz-utils)

package=(
    "${dist[@]}" build-essential debhelper dpkg-dev lintian
    # The packages' own tests, run against the installed packages.
    autopkgtest
    # Says where two builds that should be the same differ.
    diffoscope-minimal
)

lint=(
    clang-tidy cppcheck shellcheck
    # ESLint comes from npm, pinned in scripts/lint-js.
    npm
)

case "${1:-}" in
    play) packages=("${play[@]}") ;;
    test) packages=("${play[@]}" "${test[@]}") ;;
    web) packages=("${web[@]}") ;;
    web-test) packages=("${web_test[@]}") ;;
    lint) packages=("${play[@]}" "${test[@]}" "${lint[@]}") ;;
    dist) packages=("${dist[@]}") ;;
    package) packages=("${play[@]}" "${package[@]}") ;;
    *)
        echo "usage: scripts/install-deps.sh play|test|web|web-test|lint|dist|package [extra-package ...]" >&2
        exit 2
        ;;
esac
shift
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    # Node.js may come from elsewhere with its own npm; Debian's npm is needed only without one.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "krellix-vorn: please install these Debian packages first: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install running at the same time is waited for, not failed on.
apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
