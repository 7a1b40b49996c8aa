// SPDX-License-Identifier: MIT
// What every test and benchmark of the page starts from: the page's folder served on a loopback
// port of the project's own range, and Debian's Chromium, headless, with a profile of its own.
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';

export const CHROMIUM = process.env.KRELLIX_CHROMIUM || '/usr/bin/chromium';

// Serves `folder` on the first free port from `first` (`count` of them); `heard(path, status)` is
// told of every request.
export async function serveOnFreePort(folder, first, count, heard = () => {}) {
    for (let port = first; port < first + count; ++port) {
        try {
            return await serve(folder, port, heard);
        } catch (error) {
            if (error.code !== 'EADDRINUSE') {
                throw error;
            }
        }
    }
    throw new Error(`no free port between ${first} and ${first + count - 1}`);
}

// Chromium with nothing of its own going on in the background; `args` adds to its switches.
export function launchChromium(profile, args = []) {
    return puppeteer.launch({
        executablePath: CHROMIUM,
        pipe: true,
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--user-data-dir=${profile}`, ...args],
    });
}
