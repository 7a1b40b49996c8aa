#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A screen reader's ears, for screen_reader.sh: listens to every event of every application on
the accessibility bus and reads the name of each event's source, as a screen reader does before
it speaks. Prints, when it is stopped (SIGTERM), the events heard by kind, the name changes per
second at their busiest, and the announcements (object:announcement, or an alert shown)."""
import collections
import os
import signal
import sys
import time

import pyatspi
from gi.repository import GLib

kinds = collections.Counter()
name_seconds = collections.Counter()
announced = []


def heard(event):
    kinds[event.type] += 1
    try:
        name = event.source.name if event.source is not None else ""
        role = event.source.getRoleName() if event.source is not None else ""
    except Exception:  # the source went while the event travelled
        return
    if event.type.startswith("object:property-change:accessible-name"):
        name_seconds[int(time.monotonic())] += 1
    if event.type.startswith("object:announcement"):
        announced.append(str(event.any_data))
    elif event.type.startswith("object:state-changed:showing") and event.detail1 and \
            role in ("alert", "notification"):
        announced.append(name)


def stop(*_):
    pyatspi.Registry.stop()


pyatspi.Registry.registerEventListener(heard, "object", "window", "focus", "document",
                                       "mouse:abs")
signal.signal(signal.SIGTERM, stop)
print("listening", flush=True)
pyatspi.Registry.start()
busiest = max(name_seconds.values(), default=0)
print(f"events {sum(kinds.values())}; name changes at most {busiest} a second; "
      f"announced {announced}")
for kind, count in kinds.most_common(8):
    print(f"  {count:6d} {kind}")
sys.stdout.flush()
# Out at once: tearing pyatspi and GLib down at exit can abort the interpreter.
os._exit(0)
