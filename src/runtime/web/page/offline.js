// SPDX-License-Identifier: MIT
// After the first visit the page plays with the network gone: the service worker (sw.js) keeps
// the page's own files. It is registered once the game is idle after its first frame, so it
// never competes with the start; it then finds what the visit fetched in the browser's cache.
'use strict';

if ('serviceWorker' in navigator) {
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => null);
    const whenIdle = () => {
        if (window.krellixPage?.firstFrame === null) {
            setTimeout(whenIdle, 250);
        } else if ('requestIdleCallback' in window) {
            requestIdleCallback(register, { timeout: 2000 });
        } else {
            setTimeout(register, 500);
        }
    };
    if (document.readyState === 'complete') {
        whenIdle();
    } else {
        window.addEventListener('load', whenIdle);
    }
}
