// SPDX-License-Identifier: MIT
// The game so far, saved as a file: the game writes its record from the start, a line at a time,
// as the headless driver's script, and the page keeps it as it grows. On the player's word the
// page downloads it with the lines that end it at that moment (the game's state then, to check
// a replay by), a script that the driver and the desktop game's --replay play again.
'use strict';

// `game` is imports.js's; `state` says whether a call into the game waits for a box, and whether
// the game has started; a click gives the keys back to `canvas`.
function krellixSave({ game, state, counters, canvas }) {
    // The record stays out of the game's heap, whose size is fixed: bytes as the game wrote them,
    // in pieces, so that a long game costs its length and no copies.
    const PIECE = 64 * 1024;
    const kept = [];
    let piece = new Uint8Array(PIECE);
    let used = 0;
    const buttons = [...document.querySelectorAll('button.save')];
    counters.saves = 0;

    // A line of the record, its bytes a view on the game's heap: copied at once.
    function line(bytes) {
        if (used + bytes.length + 1 > piece.length) {
            kept.push(piece.subarray(0, used));
            piece = new Uint8Array(Math.max(PIECE, bytes.length + 1));
            used = 0;
        }
        piece.set(bytes, used);
        used += bytes.length;
        piece[used++] = 0x0a;
    }

    // The game's answer to a save: the lines that end the record now (none once it has ended).
    function offer(ending) {
        const file = new Blob([...kept, piece.subarray(0, used), ending], { type: 'text/plain' });
        const link = document.createElement('a');
        link.href = URL.createObjectURL(file);
        link.download = buttons[0].dataset.file;
        link.click();
        counters.saves++;
        // The download has taken the file long before this.
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    function save(event) {
        // A box that waits is modal: the game is inside the event that opened it.
        if (!state.started || state.busy) {
            return;
        }
        game.save();
        // Clicked, the game has the keys again; from the keyboard, the focus stays on the button.
        if (event.detail > 0 && !state.ended) {
            canvas.focus({ preventScroll: true });
        }
    }

    for (const button of buttons) {
        button.addEventListener('click', save);
    }
    return {
        line,
        offer,
        // Enter and Space on a save button are the button's, not the game's.
        owns: (event) => buttons.includes(event.target) &&
                         (event.key === 'Enter' || event.key === ' '),
        // The button beside the game shows once the game has started (there is nothing to save
        // before), and gives way to the page after the end, which has its own.
        showBeside(shown) {
            document.getElementById('save').hidden = !shown;
            KrellixLayout.arrange();
        },
    };
}
