// SPDX-License-Identifier: MIT
// The game's functions the page calls (src/runtime/web/web_host.cpp), each with its C signature.
// Those that may open a message box wait for the player's answer through ASYNCIFY: they go only
// through `gateway`, page.js's one guarded call, which lets nothing else into the game while
// one waits. The others never open a box and return at once; the page makes them only while no
// call waits.
'use strict';

function krellixImports(gateway) {
    const now = (name, returns, types, args) => Module.ccall(name, returns, types, args);
    return {
        // int krellix_start(void): 0 when the build holds no game
        start: () => now('krellix_start', 'number', [], []),
        // void krellix_paint(int everything)
        paint: (everything) => now('krellix_paint', null, ['number'], [everything ? 1 : 0]),
        // void krellix_text_box_focus(int focused)
        textBoxFocus: (focused) =>
            now('krellix_text_box_focus', null, ['number'], [focused ? 1 : 0]),
        // char* krellix_edit_buffer(int bytes): room on the game's heap for an edit's text
        editBuffer: (bytes) => now('krellix_edit_buffer', 'number', ['number'], [bytes]),
        // void krellix_hidden(int hidden)
        hidden: (hidden) => now('krellix_hidden', null, ['number'], [hidden ? 1 : 0]),
        // void krellix_save(void): the game answers with the lines that end its record now
        save: () => now('krellix_save', null, [], []),

        // void krellix_key(const char* key, int onKeypad, int shift): the browser's name of the
        // key, and the modifiers held as the bits of the game's Shift argument
        key: (key, onKeypad, shift) =>
            gateway('krellix_key', ['string', 'number', 'number'], [key, onKeypad ? 1 : 0, shift]),
        // void krellix_menu(int id)
        menu: (id) => gateway('krellix_menu', ['number'], [id]),
        // void krellix_text_box_click(void)
        textBoxClick: () => gateway('krellix_text_box_click'),
        // void krellix_text_box_replace(int at, int removed, int inserted): the person's edit, in
        // UTF-8 bytes, whose new text the page wrote first into editBuffer's room
        textBoxReplace: (at, removed, inserted) =>
            gateway('krellix_text_box_replace', ['number', 'number', 'number'],
                    [at, removed, inserted]),
        // void krellix_wake(void)
        wake: () => gateway('krellix_wake'),
        // void krellix_focus_lost(void)
        focusLost: () => gateway('krellix_focus_lost'),
    };
}
