#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the PNG icons from the scalable one. Run it after editing the SVG and commit the PNGs.
# Needs rsvg-convert (Debian: librsvg2-bin); the output is the same on every run.
set -euo pipefail
cd "$(dirname "$0")/hicolor"
svg=scalable/apps/krellix-vorn.svg
for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/apps/krellix-vorn.png" "$svg"
done
# The page's maskable icon: the same picture inside a launcher's safe zone.
page=../../../src/runtime/web/page/icons
rsvg-convert --width 512 --height 512 --output "$page/krellix-vorn-maskable-512.png" "$page/krellix-vorn-maskable.svg"
