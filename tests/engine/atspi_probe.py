#!/usr/bin/python3
"""A listener on the accessibility bus that sees the window as a screen reader does.

It prints one JSON line per event a screen reader speaks from (focus gained, text inserted into a
live region, name and description changes) and answers {"cmd": "tree"} on standard input with the
document's accessible tree, flattened, as the bus serves it (names come through the same client
cache a screen reader reads them from).
"""
import json
import sys

import pyatspi
from gi.repository import GLib

APP = sys.argv[1] if len(sys.argv) > 1 else 'sai-tools-orvane'
EVENTS = (
    'object:state-changed:focused',
    'object:text-changed:insert',
    'object:property-change:accessible-name',
    'object:property-change:accessible-description',
)


def emit(obj):
    sys.stdout.write(json.dumps(obj, ensure_ascii=False) + '\n')
    sys.stdout.flush()


def safe(fn, default=''):
    try:
        return fn()
    except Exception:  # an object that went away between the event and the question
        return default


def attributes(acc):
    return dict(a.split(':', 1) for a in safe(acc.getAttributes, []) if ':' in a)


def describe(acc):
    return {
        'role': safe(acc.getRoleName),
        'name': safe(lambda: acc.name),
        'desc': safe(lambda: acc.description),
        'id': attributes(acc).get('id', ''),
    }


def text_of(acc):
    return safe(lambda: acc.queryText().getText(0, -1))


def on_event(ev):
    if ev.type.startswith('object:state-changed') and not ev.detail1:
        return
    out = {'event': str(ev.type), **describe(ev.source)}
    if ev.type.startswith('object:text-changed'):
        out['text'] = str(ev.any_data)
        attrs = attributes(ev.source)
        out['live'] = attrs.get('container-live') or attrs.get('live') or ''
    emit(out)


def document():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and safe(lambda: app.name) == APP:
            return pyatspi.findDescendant(app, lambda a: safe(a.getRoleName) == 'document web')
    return None


def flatten(acc, depth, out):
    if acc is None or depth > 80:
        return
    out.append({**describe(acc), 'text': text_of(acc), 'depth': depth})
    for child in acc:
        flatten(child, depth + 1, out)


def on_stdin(_source, _condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    if json.loads(line).get('cmd') == 'tree':
        out = []
        doc = document()
        flatten(doc, 0, out)
        emit({'tree': out, 'found': doc is not None})
    return True


for kind in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_stdin)
emit({'ready': True})
pyatspi.Registry.start()
