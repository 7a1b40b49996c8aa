// SPDX-License-Identifier: MIT
// After the first visit the page plays with the network gone: the service worker (sw.js) keeps
// the page's own files. It is registered once the page has loaded, so it never competes with
// the first frame.
'use strict';

if ('serviceWorker' in navigator) {
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => null);
    if (document.readyState === 'complete') {
        register();
    } else {
        window.addEventListener('load', register);
    }
}
