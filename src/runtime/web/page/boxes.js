// SPDX-License-Identifier: MIT
// The page's boxes: the game's text box, whose edits cross to the game as the byte ranges they
// changed, and the game's message boxes, shown as modal dialogs.
'use strict';

// `state` says whether a call is on its way into the game (busy), whether the game has started
// and ended; `beforeBox()` readies the page for a box (the frame due drawn, the menus closed).
function krellixBoxes({ textBox, dialog, canvas, game, state, counters, beforeBox }) {
    // --- The text box -----------------------------------------------------------------------
    // The game holds its own copy of the text. An edit crosses as the range it changed, written
    // into the game's heap, so a keystroke in a long text costs that keystroke.
    let gameText = '';
    counters.editCalls = 0;
    counters.editBytes = 0;
    counters.textsBack = 0;

    const isHigh = (unit) => unit >= 0xd800 && unit <= 0xdbff;
    const isLow = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

    // An edit made while a call is still on its way (a second input event in the same task, or
    // one during a box) goes to the game when that call is over.
    let editWaiting = false;

    function textBoxEdited() {
        editWaiting = state.busy && !state.ended && state.started;
        if (state.busy || state.ended || !state.started) {
            return;
        }
        const was = gameText;
        const now = textBox.value;
        let head = 0;  // units the same at the start, then at the end
        if (now.startsWith(was)) {
            head = was.length;
        } else {
            const most = Math.min(was.length, now.length);
            while (head < most && was.charCodeAt(head) === now.charCodeAt(head)) {
                ++head;
            }
        }
        if (head > 0 && isHigh(was.charCodeAt(head - 1))) {
            --head;  // never between the halves of a surrogate pair
        }
        let tail = 0;
        const room = Math.min(was.length, now.length) - head;
        while (tail < room &&
               was.charCodeAt(was.length - 1 - tail) === now.charCodeAt(now.length - 1 - tail)) {
            ++tail;
        }
        if (tail > 0 && isLow(now.charCodeAt(now.length - tail))) {
            --tail;
        }
        if (head === was.length && head === now.length) {
            return;
        }
        const inserted = now.slice(head, now.length - tail);
        const at = head === was.length ? Module.lengthBytesUTF8(was)
                                       : Module.lengthBytesUTF8(was.slice(0, head));
        const removed = Module.lengthBytesUTF8(was.slice(head, was.length - tail));
        const bytes = Module.lengthBytesUTF8(inserted);
        Module.stringToUTF8(inserted, game.editBuffer(bytes + 1), bytes + 1);
        gameText = now;  // unless the game writes the text again, which it then sends back
        counters.editCalls++;
        counters.editBytes += bytes;
        game.textBoxReplace(at, removed, bytes);
    }

    // After a call into the game: an edit made meanwhile goes over now.
    function editAfterCall() {
        if (editWaiting) {
            textBoxEdited();
        }
    }

    // What the game says of its text box after an event: whether it is shown, and its text when
    // the game wrote it (null while the page shows the game's text already).
    function show(visible, text) {
        if (text !== null) {
            counters.textsBack++;
            gameText = text;
            if (textBox.value !== text) {
                textBox.value = text;
            }
        }
        if (textBox.hidden === visible) {
            textBox.hidden = !visible;
            if (!visible && document.activeElement === textBox) {
                canvas.focus({ preventScroll: true });
            }
        }
    }

    // The layout's face and the name a screen reader calls the box by.
    function lay({ font, name }) {
        textBox.style.font = font;
        if (name) {
            textBox.setAttribute('aria-label', name);
        }
    }

    // --- Message boxes ----------------------------------------------------------------------
    // Answers with the place of the button chosen, or `escape` when Escape closes the box (-1:
    // only a button does).
    function showBox(title, prompt, captions, escape) {
        beforeBox();
        document.getElementById('box-title').textContent = title;
        document.getElementById('box-prompt').textContent = prompt.replace(/\r\n/g, '\n');
        const buttons = document.getElementById('box-buttons');
        buttons.replaceChildren();
        return new Promise((resolve) => {
            let answered = false;
            // Answered at once, not when the dialog's close event comes a task later: a key
            // pressed right after the answer must find the game free again.
            const finish = (value) => {
                answered = true;
                dialog.removeEventListener('cancel', onCancel);
                dialog.removeEventListener('keydown', onKey);
                dialog.removeEventListener('close', onClose);
                dialog.close();
                canvas.focus({ preventScroll: true });
                resolve(value);
            };
            captions.forEach((caption, place) => {
                const button = document.createElement('button');
                button.type = 'button';
                button.textContent = caption;
                button.addEventListener('click', () => finish(place));
                buttons.append(button);
            });
            const onCancel = (event) => {
                event.preventDefault();
                if (escape >= 0) {
                    finish(escape);
                }
            };
            const onKey = (event) => {
                if (event.key === 'Escape') {
                    event.preventDefault();
                    if (escape >= 0) {
                        finish(escape);
                    }
                }
                event.stopPropagation();
            };
            const onClose = () => {
                if (!answered) {  // closed by some other road: it stays until answered
                    dialog.showModal();
                    buttons.firstElementChild.focus();
                }
            };
            dialog.addEventListener('cancel', onCancel);
            dialog.addEventListener('keydown', onKey);
            dialog.addEventListener('close', onClose);
            dialog.showModal();
            buttons.firstElementChild.focus();  // Yes, or OK: the default button
        });
    }

    textBox.addEventListener('focus', () => {
        if (state.started && !state.busy) {
            game.textBoxFocus(true);
        }
    });
    textBox.addEventListener('blur', () => {
        if (state.started && !state.busy) {
            game.textBoxFocus(false);
        }
    });
    textBox.addEventListener('click', () => game.textBoxClick());
    textBox.addEventListener('input', textBoxEdited);

    return { show, lay, editAfterCall, showBox };
}
