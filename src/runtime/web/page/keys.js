// SPDX-License-Identifier: MIT
// The keyboard on the page: each key goes to the game by the browser's name, with the modifiers
// held as the bits of the game's Shift argument, and kept from the browser where the game's layout
// says; Alt with a menu's letter and F10 open the menus instead.
'use strict';

// `layout()` is what the game told the page at start (its kept keys and Shift masks); `state`
// says whether the game takes a key now; `pageOwns(event)` says whether a control of the page's
// own (the save button) takes the key instead. Returns the listener for the document's keydown.
function krellixKeys({ menubar, textBox, dialog, menus, game, state, counters, layout,
                       pageOwns }) {
    function keyDown(event) {
        if (!state.started || state.ended || state.busy || dialog.open ||
            menubar.contains(event.target) || pageOwns(event)) {
            return;
        }
        if (event.altKey && !event.ctrlKey && event.key.length === 1 &&
            menus.openByAccelerator(event.key)) {
            event.preventDefault();
            return;
        }
        if (event.key === 'F10' && !event.shiftKey) {
            event.preventDefault();
            menus.openFirst();
            return;
        }
        if (event.isComposing || event.key === 'Dead' || event.key === 'Process') {
            return;
        }
        if (event.target !== textBox && layout().keptKeys.has(event.key)) {
            event.preventDefault();
        }
        counters.firstInput ??= performance.now();
        if (menus.isOpen()) {  // a key the game takes (an on-screen one) closes the menus first
            menus.close(true);
        }
        game.key(event.key, event.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD,
                 shiftState(event));
    }

    // The game's Shift argument: the modifiers held, added up by the bits the game names
    // (VirtualKey's masks, told in the layout).
    function shiftState(event) {
        const { kShiftMask, kControlMask, kAltMask } = layout().shiftMasks;
        return (event.shiftKey ? kShiftMask : 0) | (event.ctrlKey ? kControlMask : 0) |
               (event.altKey ? kAltMask : 0);
    }

    return keyDown;
}
