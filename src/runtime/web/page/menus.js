// SPDX-License-Identifier: MIT
// The game's menu bar on the page: built from the items the game names, greyed and checked as it
// tells, and opened by mouse, finger and keyboard as the desktop's menus open.
'use strict';

// `choose(id)` hands the game the item it numbered `id`; `canvas` takes the keyboard back when
// the menus close.
function krellixMenus(menubar, canvas, choose) {
    const menuButtons = [];  // by the game's item number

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
            choose(Number(button.dataset.id));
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

    // `marks`: the game's first marks of its items (sync's), for the roles of the checked ones.
    function buildMenuBar(marks) {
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

    // One letter per item, as the game numbered them: c checked, e enabled, b both, - neither.
    function mark(marks) {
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
    }

    // Alt with a letter opens the menu it underlines; false when none does.
    function openByAccelerator(letter) {
        const top = topButtons().find((b) => b.dataset.accelerator === letter.toLowerCase());
        if (top) {
            openSubmenu(top);
        }
        return Boolean(top);
    }

    return {
        item: menuItem,
        build: buildMenuBar,
        mark,
        close: closeMenus,
        isOpen: menuIsOpen,
        openByAccelerator,
        openFirst: () => openSubmenu(topButtons()[0]),
        get built() { return menuButtons.length > 0; },
    };
}
