#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game as a screen reader and a player who looks away meet it, also at twice its size, on a
private X server and a private accessibility bus (run inside dbus-run-session).

usage: accessibility_test.py GAME
Runs itself again inside dbus-run-session.
Exit status 0 passed, 1 failed, 77 skipped (a tool is missing; `make test` installs them).
"""
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77
# The accessibility bus and the game's session bus are our own, not the desktop's.
if os.environ.get("KRELLIX_PRIVATE_BUS") != "1":
    if subprocess.run(["sh", "-c", "command -v dbus-run-session"], capture_output=True).returncode:
        print("skipped: dbus-run-session is not installed")
        sys.exit(SKIP)
    os.environ["KRELLIX_PRIVATE_BUS"] = "1"
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AT_SPI_BUS_ADDRESS"):
        os.environ.pop(name, None)
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(SKIP)
for tool in ("Xvfb", "xdotool", "xmessage", "xwd"):
    if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode:
        print(f"skipped: {tool} is not installed")
        sys.exit(SKIP)

game_path = sys.argv[1]
work = tempfile.mkdtemp(prefix="krellix-a11y.")
failures = []
processes = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def wait_for(seconds, condition):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return condition()


def start_x():
    read, write = os.pipe()
    processes.append(subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    os.close(write)
    with os.fdopen(read) as f:
        os.environ["DISPLAY"] = ":" + f.readline().strip()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "krellix-vorn":
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    return set(node.getState().getStates())


def find(app, role, name):
    for node, _ in walk(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


class Game:
    """One run of the game, with its window and its accessible tree."""

    def __init__(self, *options):
        self.process = subprocess.Popen([game_path, *options], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = wait_for(20, lambda: xdotool("search", "--pid", str(self.process.pid),
                                                   "--name", "^Krellix Vorn$").split("\n")[0])
        self.app = wait_for(20, find_app)
        self.box = ""
        xdotool("windowfocus", "--sync", self.window)

    def key(self, *keys):
        xdotool("windowfocus", "--sync", self.window)
        xdotool("key", "--delay", "100", *keys)

    def menu_sensitive(self, name):
        item = find(self.app, "menu item", name)
        return pyatspi.STATE_SENSITIVE in states(item)

    def playfield_pixels(self):
        return subprocess.run(["xwd", "-silent", "-id", self.window], capture_output=True).stdout

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def look_away(game):
    other = subprocess.Popen(["xmessage", "-name", "elsewhere", "elsewhere"])
    window = wait_for(10, lambda: xdotool("search", "--name", "^elsewhere$").split("\n")[0])
    xdotool("windowfocus", "--sync", window)
    time.sleep(0.3)
    return other


def tree_listing(app):
    lines = []
    for node, depth in walk(app):
        if node.getRoleName() in ("popup menu", "menu bar") and not node.name:
            continue
        marks = []
        s = states(node)
        if pyatspi.STATE_CHECKED in s:
            marks.append("checked")
        if node.getRoleName() == "menu item" and pyatspi.STATE_SENSITIVE not in s:
            marks.append("dimmed")
        if node.getRoleName() in ("label", "alert", "text") and pyatspi.STATE_SHOWING not in s:
            marks.append("hidden")
        lines.append("  " * depth + f"{node.getRoleName()} \"{node.name}\"" +
                     (f" ({', '.join(marks)})" if marks else ""))
    return lines


def test_tree():
    game = Game()
    app = game.app
    listing = tree_listing(app)
    with open(os.path.join(os.environ.get("KRELLIX_A11Y_LISTING", work), "desktop-tree.txt")
              if os.environ.get("KRELLIX_A11Y_LISTING") else os.devnull, "w") as out:
        out.write("\n".join(listing) + "\n")
    frame = find(app, "frame", "Krellix Vorn")
    check(frame is not None, "the window is a frame named Krellix Vorn")
    # The messages are alerts where Qt has no announcement to send (before Qt 6.8).
    texts = ("label", "alert")
    labels = [n.name for n, _ in walk(app) if n.getRoleName() in texts]
    expected = ["Krellix", "Vorn", "BONUS 1000 POINTS!", "GAINED EXTRA LIFE!", "Level", "Level 1",
                "Score", "Score 0", "Press ANY KEY to Start", "Lives", "Lives 3"]
    check(labels[:len(expected)] == expected and len(labels) == len(expected) + 1,
          f"every label by its caption in layout order: {labels}")
    message_role = "label" if find(app, "label", "BONUS 1000 POINTS!") else "alert"
    cases = [
        ("image", "Playfield", lambda s: pyatspi.STATE_SHOWING in s),
        ("label", "Score 0", lambda s: pyatspi.STATE_SHOWING in s),
        (message_role, "BONUS 1000 POINTS!", lambda s: pyatspi.STATE_SHOWING not in s),
        ("menu item", "Pause", lambda s: pyatspi.STATE_SENSITIVE not in s),
        ("menu item", "New Game", lambda s: pyatspi.STATE_CHECKED not in s),
        ("menu item", "Medium", lambda s: pyatspi.STATE_CHECKED in s),
        ("menu item", "Easy", lambda s: pyatspi.STATE_CHECKED not in s),
        ("menu item", "Leisure", lambda s: pyatspi.STATE_CHECKED in s),
        ("menu item", "Progressive", lambda s: pyatspi.STATE_CHECKED not in s),
    ]
    for role, name, holds in cases:
        node = find(app, role, name)
        check(node is not None and holds(states(node)), f"{role} {name!r} as expected")

    # F10 opens the first menu of the menu bar.
    game.key("F10")
    file_menu = find(app, "menu item", "New Game").parent
    check(wait_for(3, lambda: pyatspi.STATE_SHOWING in states(file_menu)), "F10 opens File")
    game.key("Escape", "Escape")

    # The cheat box is made when Settings > Cheats first shows it, and is named then.
    find(app, "menu item", "Cheats").queryAction().doAction(0)
    box = wait_for(5, lambda: find(app, "text", "Cheat code"))
    check(box is not None and wait_for(3, lambda: pyatspi.STATE_SHOWING in states(box)),
          "Settings > Cheats shows a text box named Cheat code")
    find(app, "menu item", "Cheats").queryAction().doAction(0)

    # A block struck is heard: the score label's name changes, and says so.
    heard = []

    def on_name(event):
        if event.source is not None and event.source.name.startswith("Score "):
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    game.key("space")
    loop = GLib.MainLoop()
    GLib.timeout_add(6000, loop.quit)
    GLib.timeout_add(100, lambda: (loop.quit() if heard else True))
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
    check(any(name != "Score 0" for name in heard), f"a score change is announced: {heard}")
    game.stop()


def test_looking_away():
    def at_prompt(game):
        pass

    def playing(game):
        game.key("space")
        time.sleep(0.5)

    def box_open(game):
        playing(game)
        game.key("F10", "Left", "Down", "Return")  # Help > Instructions
        wait_for(5, lambda: find(game.app, "push button", "OK"))
        game.box = wait_for(5, lambda: next(
            (w for w in xdotool("search", "--onlyvisible", "--pid", str(game.process.pid)).split()
             if w != game.window), ""))

    # The File items say whether looking away paused: Pause gives way to Resume. The Help box
    # stops the ball of its own accord when it closes, so only the play case looks at the ball.
    cases = [
        # name, before, Pause and Resume enabled after, the ball stands still
        ("at the prompt", at_prompt, (False, False), None),
        ("during play", playing, (False, True), True),
        ("with a box open", box_open, (True, False), None),
    ]
    for name, before, items, still in cases:
        game = Game()
        before(game)
        other = look_away(game)
        if game.box:
            # Back to the box, and closed as a player would.
            xdotool("windowfocus", "--sync", game.box)
            xdotool("key", "Return")
            check(wait_for(5, lambda: find(game.app, "push button", "OK") is None),
                  f"{name}: the box closes")
        shown = (game.menu_sensitive("Pause"), game.menu_sensitive("Resume"))
        check(shown == items, f"{name}: Pause and Resume enabled {shown}, expected {items}")
        if still is not None:
            first = game.playfield_pixels()
            time.sleep(1.0)
            check((game.playfield_pixels() == first) == still,
                  f"{name}: the ball {'stands still' if still else 'moves on'} over a second")
        other.terminate()
        other.wait(5)
        game.stop()


def screen_pixels():
    """The whole screen as a function of (x, y) giving (red, green, blue)."""
    data = subprocess.run(["xwd", "-silent", "-root"], capture_output=True).stdout
    header = [int.from_bytes(data[i:i + 4], "big") for i in range(0, 100, 4)]
    size, order, bits, stride, colours = header[0], header[7], header[11], header[12], header[19]
    start = size + colours * 12
    step = bits // 8

    def pixel(x, y):
        at = start + y * stride + x * step
        value = data[at:at + step] if order == 0 else data[at:at + step][::-1]
        return value[2], value[1], value[0]
    return pixel


def test_scaled():
    """At twice the size, a screen reader's box for each label is the label's box at its own size
    doubled, and lies over its drawn text; the cheat box takes a click where it is drawn, and what
    is typed there reaches the game."""
    def boxes(game):
        field = find(game.app, "image", "Playfield").queryComponent().getExtents(
            pyatspi.DESKTOP_COORDS)
        found = {}
        for node, _ in walk(game.app):
            if node.getRoleName() == "label" and pyatspi.STATE_SHOWING in states(node):
                e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                found[node.name] = (e.x - field.x, e.y - field.y, e.width, e.height, e)
        return field, found

    own = Game()
    _, own_boxes = boxes(own)
    own.stop()
    game = Game("--scale", "2")
    field, scaled_boxes = boxes(game)
    check(set(scaled_boxes) == set(own_boxes) and len(own_boxes) >= 5,
          f"the same labels at both sizes: {sorted(scaled_boxes)}")
    pixel = screen_pixels()
    for name, (x, y, w, h, extents) in scaled_boxes.items():
        if name not in own_boxes:
            continue
        check((x, y, w, h) == tuple(2 * v for v in own_boxes[name][:4]),
              f"{name!r}: its box {(x, y, w, h)} is twice {own_boxes[name][:4]}")
        if name.startswith("Press"):
            continue  # it blinks
        # Inside the outline that some labels have.
        ink = sum(1 for py in range(extents.y + 4, extents.y + extents.height - 4)
                  for px in range(extents.x + 4, extents.x + extents.width - 4)
                  if sum(pixel(px, py)) < 300)
        check(ink > 20, f"{name!r}: its text is drawn under its box ({ink} dark pixels)")

    def red_blocker(p):
        """Whether the bottom fifth of the playfield shows the red blocker."""
        return any(p(x, y)[0] > 200 and p(x, y)[1] < 60
                   for y in range(field.y + field.height * 4 // 5, field.y + field.height - 4, 4)
                   for x in range(field.x + 4, field.x + field.width - 4, 4))

    find(game.app, "menu item", "Cheats").queryAction().doAction(0)
    box = wait_for(5, lambda: find(game.app, "text", "Cheat code"))
    e = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2), "click", "1")
    check(wait_for(3, lambda: pyatspi.STATE_FOCUSED in states(box)),
          "a click on the cheat box where it is drawn gives it the focus")
    was_red = red_blocker(screen_pixels())
    xdotool("type", "--delay", "50", "tolpa")
    check(wait_for(3, lambda: box.queryText().getText(0, -1) == "tolpa"),
          "what is typed into the cheat box reaches it")
    check(was_red and wait_for(3, lambda: not red_blocker(screen_pixels())),
          "the cheat typed there reaches the game: the blocker turns white")
    game.stop()


def main():
    start_x()
    try:
        test_tree()
        test_looking_away()
        test_scaled()
    finally:
        for p in processes:
            p.terminate()
    if failures:
        print(f"{len(failures)} failed")
        return 1
    return 0


sys.exit(main())
