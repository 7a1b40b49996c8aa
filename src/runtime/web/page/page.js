// SPDX-License-Identifier: MIT
// The page around the game's wasm: the canvas, the menu bar, the cheat box, message boxes, the
// beep and the wake-ups. The rules are all in the wasm; this file only shows and delivers.
/* global krellixImports */
'use strict';

var Module = (() => {
    const canvas = document.getElementById('form');
    const ctx = canvas.getContext('2d');
    const cheats = document.getElementById('cheats');
    const menubar = document.getElementById('menubar');
    const dialog = document.getElementById('box');

    // What the page's own test and benchmark read: how often it drew, woke and beeped, when it
    // drew first and when the game first took a key (or a touch key).
    const counters = { frames: 0, wakes: 0, beeps: 0, firstFrame: null, firstInput: null,
                       ended: false };
    window.krellixPage = counters;

    let busy = false;  // a handler is waiting for a message box
    let ended = false;
    let started = false;
    let wakeTimer = 0;
    let frameRequest = 0;
    let frameAfterBox = false;
    let ratio = 0;
    const menuButtons = [];  // by the game's item number
    const pictures = new Map();
    // What the game tells the page of itself at start: its size, the text box, the faces to
    // load and the keys to keep from the browser (layOut() below).
    let layout = null;

    // --- Calls into the game --------------------------------------------------------------
    // The one gateway for every call that may open a message box (imports.js). Such a call
    // waits for the answer with the wasm's stack unwound by ASYNCIFY, which holds one such stack
    // only: while it waits (`busy`) nothing may enter the wasm, neither a second waiting call
    // nor a plain one, so every call that may open a box comes through here and every other
    // call checks `busy` first. This is also the desktop's rule: a box is modal.
    async function call(name, types = [], args = []) {
        if (busy || ended || !started) {
            return;
        }
        busy = true;
        try {
            await Module.ccall(name, null, types, args, { async: true });
        } finally {
            busy = false;
        }
        if (editWaiting) {
            cheatsEdited();
        }
        if (ended) {
            showEnd();
            return;
        }
        if (frameAfterBox) {
            frameAfterBox = false;
            requestFrame(true);
        }
        game.hidden(document.hidden);
    }
    const game = krellixImports(call);

    // The faces the page declares for every character are decoded while the wasm compiles, so
    // that start() finds them in; the DejaVu faces only fill in two marks and come when drawn.
    for (const face of document.fonts) {
        if (face.unicodeRange === 'U+0-10FFFF') {
            face.load().catch(() => null);
        }
    }

    // --- Drawing ----------------------------------------------------------------------------
    function cssColour(rgb) {
        return '#' + (rgb >>> 0).toString(16).padStart(6, '0');
    }

    function fitRatio() {
        // Crisp at the device's pixels, at whatever scale the layout shows the game.
        const wanted = (window.devicePixelRatio || 1) * KrellixLayout.scale;
        if (wanted === ratio) {
            return false;
        }
        ratio = wanted;
        canvas.width = Math.round(layout.width * ratio);
        canvas.height = Math.round(layout.height * ratio);
        return true;
    }

    let paintEverything = true;

    // `everything`: the whole canvas, not only what the game changed.
    function requestFrame(everything = false) {
        paintEverything = paintEverything || everything;
        if (!frameRequest) {
            frameRequest = requestAnimationFrame(paint);
        }
    }

    function paintNow() {
        if (fitRatio()) {
            paintEverything = true;
        }
        game.paint(paintEverything);
        paintEverything = false;
        counters.frames++;
    }

    function paint() {
        frameRequest = 0;
        if (busy) {
            frameAfterBox = true;
            return;
        }
        if (ended) {
            return;
        }
        paintNow();
        if (counters.firstFrame === null) {
            counters.firstFrame = performance.now();
            document.getElementById('early')?.remove();
        }
    }

    // Words wrap at blanks inside the label's width, as the desktop's labels do.
    function wrap(text, width) {
        const lines = [];
        for (const paragraph of text.split(/\r\n|\n|\r/)) {
            let line = '';
            for (const word of paragraph.split(' ')) {
                const next = line === '' ? word : line + ' ' + word;
                if (line !== '' && ctx.measureText(next).width > width) {
                    lines.push(line);
                    line = word;
                } else {
                    line = next;
                }
            }
            lines.push(line);
        }
        return lines;
    }

    // The game's painter (canvas_painter.h) says what to draw, with its colours, fonts and
    // measures; these draw it.
    const canvasApi = {
        begin(background, left, top, width, height) {
            ctx.save();
            ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
            ctx.beginPath();
            ctx.rect(left, top, width, height);
            ctx.clip();
            ctx.fillStyle = cssColour(background);
            ctx.fillRect(left, top, width, height);
            ctx.lineWidth = 1;
        },
        end() {
            ctx.restore();
        },
        shape(kind, left, top, width, height, fill, outline, inset, radius) {
            fill = KrellixAccess.fill(kind, left, top, width, height, fill,
                                      () => requestFrame(true));
            ctx.strokeStyle = cssColour(outline);
            if (kind === 0) {  // rectangle: crisp edges on whole pixels
                if (fill >= 0) {
                    ctx.fillStyle = cssColour(fill);
                    ctx.fillRect(left, top, width, height);
                }
                ctx.strokeRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
                return;
            }
            ctx.beginPath();
            if (kind === 1) {  // the largest circle that fits, centred
                const d = Math.min(width, height);
                ctx.arc(left + width / 2, top + height / 2, d / 2 - inset, 0, 2 * Math.PI);
            } else {
                ctx.roundRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset,
                              radius);
            }
            if (fill >= 0) {
                ctx.fillStyle = cssColour(fill);
                ctx.fill();
            }
            ctx.stroke();
        },
        label(left, top, width, height, text, font, align, fore, back, border, inset, x, y, w) {
            if (back >= 0) {
                ctx.fillStyle = cssColour(back);
                ctx.fillRect(left, top, width, height);
            }
            if (border >= 0) {
                ctx.strokeStyle = cssColour(border);
                ctx.strokeRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
            }
            ctx.save();
            ctx.beginPath();
            ctx.rect(left, top, width, height);
            ctx.clip();
            ctx.font = font;
            ctx.fillStyle = cssColour(fore);
            ctx.textBaseline = 'alphabetic';
            const metrics = ctx.measureText('Xg');
            const ascent = metrics.fontBoundingBoxAscent;
            const lineHeight = ascent + metrics.fontBoundingBoxDescent;
            wrap(text, w).forEach((line, i) => {
                const lineWidth = ctx.measureText(line).width;
                const at = align === 0 ? x : align === 1 ? x + w - lineWidth
                                                         : x + (w - lineWidth) / 2;
                ctx.fillText(line, at, y + ascent + i * lineHeight);
            });
            ctx.restore();
        },
        picture(name, left, top, width, height) {
            let image = pictures.get(name);
            if (!image) {
                image = new Image();
                image.onload = () => requestFrame(true);
                image.src = 'pictures/' + name.replace(/\.bmp$/, '.png');  // same pixels
                pictures.set(name, image);
            }
            if (image.complete && image.naturalWidth > 0) {
                ctx.imageSmoothingQuality = 'high';
                ctx.drawImage(image, left, top, width, height);
            }
        },
        measure(text, font) {
            ctx.font = font;
            const metrics = ctx.measureText(text);
            return [metrics.width, Math.round(metrics.fontBoundingBoxAscent),
                    Math.round(metrics.fontBoundingBoxDescent)];
        },
        // Each box is [left, top, width, height] in whole pixels; the outlines lie inside them.
        frame(dark, light, blank, textLeft, baseline, caption, font, darkColour, lightColour,
              background, textColour) {
            for (const [[left, top, width, height], colour] of [[dark, darkColour],
                                                                  [light, lightColour]]) {
                ctx.strokeStyle = cssColour(colour);
                ctx.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1);
            }
            ctx.fillStyle = cssColour(background);
            ctx.fillRect(...blank);
            ctx.font = font;
            ctx.fillStyle = cssColour(textColour);
            ctx.textBaseline = 'alphabetic';
            ctx.fillText(caption, textLeft, baseline);
        },
    };

    // --- Menus ------------------------------------------------------------------------------
    function captionNodes(caption, button) {
        // "&File": F is the accelerator, underlined; "&&" would be a plain ampersand.
        const at = caption.indexOf('&');
        if (at < 0 || at + 1 >= caption.length) {
            button.textContent = caption;
            return null;
        }
        const u = document.createElement('u');
        u.textContent = caption[at + 1];
        button.append(caption.slice(0, at), u, caption.slice(at + 2));
        return caption[at + 1].toLowerCase();
    }

    function buildMenu(item, container, topLevel) {
        const holder = document.createElement(topLevel ? 'div' : 'li');
        if (topLevel) {
            holder.className = 'menu';
        } else {
            holder.setAttribute('role', 'none');
        }
        const button = document.createElement('button');
        button.type = 'button';
        button.tabIndex = -1;
        const accelerator = captionNodes(item.caption, button);
        if (accelerator) {
            button.dataset.accelerator = accelerator;
        }
        button.dataset.id = item.id;
        menuButtons[item.id] = button;
        holder.append(button);
        if (item.items.length > 0) {
            button.setAttribute('role', 'menuitem');
            button.setAttribute('aria-haspopup', 'menu');
            button.setAttribute('aria-expanded', 'false');
            const list = document.createElement('ul');
            list.setAttribute('role', 'menu');
            for (const child of item.items) {
                buildMenu(child, list, false);
            }
            holder.append(list);
        } else {
            button.setAttribute('role', 'menuitem');
        }
        container.append(holder);
    }

    function openChain(holder) {
        // Opens holder's menu and every menu above it, and closes all others.
        const keep = new Set();
        for (let h = holder; h && h !== menubar; h = h.parentElement.closest('.menu, li')) {
            keep.add(h);
        }
        for (const open of menubar.querySelectorAll('.open')) {
            if (!keep.has(open)) {
                open.classList.remove('open');
                open.firstElementChild.setAttribute('aria-expanded', 'false');
            }
        }
        for (const h of keep) {
            h.classList.add('open');
            h.firstElementChild.setAttribute('aria-expanded', 'true');
        }
        for (const h of [...keep].reverse()) {
            keepOnScreen(h.querySelector(':scope > ul'));
        }
    }

    // A menu that would open past the window's right edge (a narrow phone, deep in Settings >
    // Colours) opens under its item instead, moved left as far as it must: never over the item
    // a finger has just tapped, where the tap's click would land on it.
    function keepOnScreen(list) {
        if (!list) {
            return;
        }
        list.style.left = list.style.top = '';
        const width = document.documentElement.clientWidth;
        const height = window.visualViewport ? window.visualViewport.height : window.innerHeight;
        let r = list.getBoundingClientRect();
        if (r.right > width && list.parentElement.tagName === 'LI') {
            list.style.top = `${list.parentElement.offsetHeight}px`;
            list.style.left = `${list.offsetLeft - Math.min(r.right - width, r.left)}px`;
            r = list.getBoundingClientRect();
        }
        if (r.bottom > height) {
            list.style.top = `${list.offsetTop - Math.min(r.bottom - height, r.top)}px`;
        }
    }

    function closeMenus(refocus) {
        for (const open of menubar.querySelectorAll('.open')) {
            open.classList.remove('open');
            open.firstElementChild.setAttribute('aria-expanded', 'false');
        }
        if (refocus) {
            canvas.focus({ preventScroll: true });
        }
    }

    function menuIsOpen() {
        return menubar.querySelector('.open') !== null;
    }

    function itemsOf(list) {
        return [...list.children].map((li) => li.firstElementChild);
    }

    // A menu opens with the focus on its first enabled item; one with none stays closed.
    function openSubmenu(button) {
        const holder = button.parentElement;
        const first = itemsOf(holder.querySelector(':scope > ul')).find((b) => !b.disabled);
        if (!first) {
            if (holder.classList.contains('menu')) {
                openChain(holder);
                button.focus();
            }
            return;
        }
        openChain(holder);
        first.focus();
    }

    function activate(button) {
        if (button.getAttribute('aria-haspopup')) {
            openSubmenu(button);
            return;
        }
        closeMenus(true);
        if (!button.disabled) {
            game.menu(Number(button.dataset.id));
        }
    }

    function topButtons() {
        return [...menubar.children].map((m) => m.firstElementChild);
    }

    function moveTop(from, step) {
        const tops = topButtons();
        const top = from.closest('.menu').firstElementChild;
        const next = tops[(tops.indexOf(top) + step + tops.length) % tops.length];
        openSubmenu(next);
    }

    function menuKey(event) {
        const button = event.target.closest('button');
        if (!button) {
            return;
        }
        const inTop = button.parentElement.classList.contains('menu');
        const list = button.parentElement.parentElement;
        const siblings = inTop ? [] : itemsOf(list);
        const at = siblings.indexOf(button);
        switch (event.key) {
            case 'ArrowDown':
            case 'ArrowUp':
                if (inTop) {
                    openSubmenu(button);
                } else {
                    // Greyed items are passed over, as the desktop's menus do.
                    const step = event.key === 'ArrowDown' ? 1 : -1;
                    for (let i = 1; i < siblings.length; ++i) {
                        const next = siblings[(at + step * i + siblings.length * i) %
                                              siblings.length];
                        if (!next.disabled) {
                            next.focus();
                            break;
                        }
                    }
                }
                break;
            case 'ArrowRight':
                if (!inTop && button.getAttribute('aria-haspopup')) {
                    openSubmenu(button);
                } else {
                    moveTop(button, 1);
                }
                break;
            case 'ArrowLeft': {
                const parentHolder = list.parentElement;
                if (!inTop && !parentHolder.classList.contains('menu')) {
                    parentHolder.classList.remove('open');
                    parentHolder.firstElementChild.focus();
                } else {
                    moveTop(button, -1);
                }
                break;
            }
            case 'Escape': {
                const parentHolder = list.parentElement;
                if (!inTop && !parentHolder.classList.contains('menu')) {
                    parentHolder.classList.remove('open');
                    parentHolder.firstElementChild.focus();
                } else {
                    closeMenus(true);
                }
                break;
            }
            case 'Enter':
            case ' ':
                activate(button);
                break;
            case 'Tab':
                closeMenus(true);
                break;
            default: {
                // A letter goes to the item of that accelerator, or the first that starts with it.
                const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
                const pool = inTop ? topButtons() : siblings;
                const match = pool.find((b) => b.dataset.accelerator === letter) ||
                              pool.find((b) => b.textContent.toLowerCase().startsWith(letter));
                if (letter && match) {
                    activate(match);
                } else {
                    return;
                }
            }
        }
        event.preventDefault();
        event.stopPropagation();
    }

    // The game names its menu items one by one, parents first; the bar is built when all are in.
    const menuTree = [];
    const menuById = new Map();

    function menuItem(id, parent, caption) {
        const item = { id, caption, items: [] };
        menuById.set(id, item);
        (parent < 0 ? menuTree : menuById.get(parent).items).push(item);
    }

    function buildMenuBar() {
        menubar.replaceChildren();  // the captions index.html shows until now
        for (const top of menuTree) {
            buildMenu(top, menubar, true);
        }
        menubar.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (!button) {
                return;
            }
            if (button.parentElement.classList.contains('menu') &&
                button.parentElement.classList.contains('open')) {
                closeMenus(true);
                return;
            }
            activate(button);
        });
        menubar.addEventListener('mouseover', (event) => {
            const button = event.target.closest('button');
            if (!button || !menuIsOpen()) {
                return;
            }
            if (button.getAttribute('aria-haspopup')) {
                openSubmenu(button);
            } else {
                openChain(button.parentElement.parentElement.parentElement);
                button.focus();
            }
        });
        menubar.addEventListener('keydown', menuKey);
        // A submenu is open only while the focus is in it.
        menubar.addEventListener('focusin', (event) => {
            const button = event.target.closest('button');
            if (button && !button.parentElement.classList.contains('menu')) {
                openChain(button.parentElement.parentElement.parentElement);
            }
        });
        const marks = earlySync ? earlySync[0] : '';
        for (const button of menuButtons) {
            const siblings = itemsOf(button.parentElement.parentElement);
            if (button.parentElement.classList.contains('menu')) {
                continue;
            }
            const role = KrellixAccess.menuRole(button, siblings, (b) => 'cb'.includes(
                marks[Number(b.dataset.id)]));
            button.setAttribute('role', role);
            if (role !== 'menuitem') {
                button.setAttribute('aria-checked', 'false');
            }
        }
        document.addEventListener('mousedown', (event) => {
            if (!menubar.contains(event.target)) {
                closeMenus(false);
            }
        });
    }

    // --- The game's state on the page -------------------------------------------------------
    let earlySync = null;  // the state at start, before the menu bar is built

    function sync(marks, cheatsVisible, cheatsText, frameDue) {
        if (menuButtons.length === 0) {
            earlySync = [marks, cheatsVisible, cheatsText, frameDue];
            return;
        }
        for (let id = 0; id < marks.length; ++id) {
            const button = menuButtons[id];
            const mark = marks[id];
            const enabled = mark === 'e' || mark === 'b';
            if (button.disabled === enabled) {
                button.disabled = !enabled;
            }
            if (button.hasAttribute('aria-checked')) {
                button.setAttribute('aria-checked', String(mark === 'c' || mark === 'b'));
            }
        }
        if (cheatsText !== null) {
            counters.textsBack++;
            gameText = cheatsText;
            if (cheats.value !== cheatsText) {
                cheats.value = cheatsText;
            }
        }
        if (cheats.hidden === cheatsVisible) {
            cheats.hidden = !cheatsVisible;
            if (!cheatsVisible && document.activeElement === cheats) {
                canvas.focus({ preventScroll: true });
            }
        }
        if (frameDue) {
            requestFrame();
        }
    }

    // --- The cheat box -----------------------------------------------------------------------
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

    function cheatsEdited() {
        editWaiting = busy && !ended && started;
        if (busy || ended || !started) {
            return;
        }
        const was = gameText;
        const now = cheats.value;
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
        game.cheatsReplace(at, removed, bytes);
    }

    // --- Keys -------------------------------------------------------------------------------
    function keyDown(event) {
        if (!started || ended || busy || dialog.open || menubar.contains(event.target)) {
            return;
        }
        if (event.altKey && !event.ctrlKey && event.key.length === 1) {
            const top = topButtons().find((b) => b.dataset.accelerator === event.key.toLowerCase());
            if (top) {
                event.preventDefault();
                openSubmenu(top);
                return;
            }
        }
        if (event.key === 'F10' && !event.shiftKey) {
            event.preventDefault();
            openSubmenu(topButtons()[0]);
            return;
        }
        if (event.isComposing || event.key === 'Dead' || event.key === 'Process') {
            return;
        }
        if (event.target !== cheats && layout.keptKeys.has(event.key)) {
            event.preventDefault();
        }
        counters.firstInput ??= performance.now();
        if (menuIsOpen()) {  // a key the game takes (an on-screen one) closes the menus first
            closeMenus(true);
        }
        game.key(event.key, event.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD,
                 event.shiftKey, event.ctrlKey, event.altKey);
    }

    // --- Message boxes ----------------------------------------------------------------------
    // Answers with the place of the button chosen, or `escape` when Escape closes the box (-1:
    // only a button does).
    function showBox(title, prompt, captions, escape) {
        if (frameRequest) {  // the box shows the moment it interrupts
            cancelAnimationFrame(frameRequest);
            frameRequest = 0;
            paintNow();
        }
        closeMenus(false);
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

    // --- The beep ---------------------------------------------------------------------------
    let audio = null;

    function beep() {
        counters.beeps++;
        try {
            audio = audio || new AudioContext();
            if (audio.state === 'suspended') {
                audio.resume();
            }
            const tone = audio.createOscillator();
            const gain = audio.createGain();
            const t = audio.currentTime;
            tone.type = 'square';
            tone.frequency.value = 880;
            gain.gain.setValueAtTime(0.08, t);
            gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.09);
            tone.connect(gain).connect(audio.destination);
            tone.start(t);
            tone.stop(t + 0.1);
        } catch (e) {
            // No sound on this page: the game goes on silently.
        }
    }

    // --- Wake-ups ---------------------------------------------------------------------------
    function planWake(milliseconds) {
        if (wakeTimer) {
            clearTimeout(wakeTimer);
            wakeTimer = 0;
        }
        if (milliseconds >= 0) {
            wakeTimer = setTimeout(() => {
                wakeTimer = 0;
                counters.wakes++;
                game.wake();
            }, Math.ceil(milliseconds));
        }
    }

    // --- The end ----------------------------------------------------------------------------
    function end() {
        ended = true;
        counters.ended = true;
    }

    function showEnd() {
        planWake(-1);
        if (frameRequest) {
            cancelAnimationFrame(frameRequest);
            frameRequest = 0;
        }
        closeMenus(false);
        document.getElementById('game').hidden = true;
        document.getElementById('over').hidden = false;
        document.getElementById('again').focus();
    }

    // --- Start ------------------------------------------------------------------------------
    function layOut(given) {
        layout = { ...given, keptKeys: new Set(given.keptKeys) };
        cheats.style.font = layout.textBox.font;
        KrellixLayout.setForm(layout);
    }

    // The start goes in short tasks (a slow phone's CPU makes each step several times longer):
    // the page answers a touch between them, and no step holds the main thread for long.
    const nextTask = () => (globalThis.scheduler?.yield ? scheduler.yield()
                                                       : new Promise((r) => setTimeout(r, 0)));

    async function start() {
        await nextTask();  // the program's main() hands over its game right before this
        if (!game.start()) {
            return;
        }
        // The captions are drawn in the bundled faces from the first frame on.
        await Promise.all(layout.fonts.map((font) => document.fonts.load(font).catch(() => null)));
        await nextTask();
        buildMenuBar();
        KrellixLayout.arrange();
        fitRatio();
        sync(...earlySync);
        await nextTask();
        started = true;
        // The first frame is drawn now: it has waited for the wasm and the faces already.
        paintEverything = true;
        paint();
        canvas.focus({ preventScroll: true });
        game.wake();  // a timer that fell due while the faces loaded
    }

    document.addEventListener('keydown', keyDown);
    // The player looked away: another window or tab took the focus. The page's own menus and
    // boxes are in the document and take nothing from the window.
    const lookedAway = () => game.focusLost();
    window.addEventListener('blur', lookedAway);
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            lookedAway();
        }
    });
    document.addEventListener('visibilitychange', () => {
        if (started && !busy && !ended) {
            game.hidden(document.hidden);
        }
    });
    // A new size on the screen (the layout's scale, or a zoom's device pixel ratio): the canvas
    // is sized anew and drawn again.
    const rescaled = () => {
        if (started && !ended && !busy && fitRatio()) {
            requestFrame(true);
        }
    };
    KrellixLayout.onScaled = rescaled;
    window.addEventListener('resize', rescaled);
    // A window moved to a screen of another pixel density has no new size to tell.
    const watchDensity = () => window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => {
            rescaled();
            watchDensity();
        }, { once: true });
    watchDensity();
    canvas.addEventListener('mousedown', () => closeMenus(false));
    cheats.addEventListener('focus', () => {
        if (started && !busy) {
            game.cheatsFocus(true);
        }
    });
    cheats.addEventListener('blur', () => {
        if (started && !busy) {
            game.cheatsFocus(false);
        }
    });
    cheats.addEventListener('click', () => game.cheatsClick());
    cheats.addEventListener('input', cheatsEdited);
    document.getElementById('again').addEventListener('click', () => location.reload());

    return {
        krellix: {
            canvas: canvasApi, layout: layOut, menuItem, sync, showBox, beep, planWake, end,
            read: KrellixAccess.read, labels: KrellixLayout.labels,
        },
        onRuntimeInitialized: start,
        // index.html began compiling the wasm before this script came; the game is made from
        // that.
        instantiateWasm(imports, made) {
            window.krellixWasm
                .then((module) => nextTask().then(() => WebAssembly.instantiate(module, imports))
                    .then((instance) => nextTask().then(() => made(instance, module))))
                .catch((error) => console.error(`The game could not be loaded: ${error}`));
            return {};
        },
    };
})();
