#!/usr/bin/python3
"""Every window of both programs as a screen reader hears it, through the real AT-SPI bus.

Run by tools/atspi-test.sh inside a D-Bus session of its own; it starts an X server of its own
(Xvfb). The programs run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; the windows are read with pyatspi, as Orca
reads them, and driven by the mouse and the keyboard through xdotool. Each control is checked for
its role, name, description, text, caret, value and focus; every window has exactly one control
with the focus. Exit status 0 when everything is heard as it should be.
"""

import argparse
import collections
import os
import re
import select
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# A call into a program that hangs (an endless loop in a text query) fails within this time
# instead of stopping the whole test.
pyatspi.setTimeout(5000, 15000)

POLL = 0.05
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, flush=True)


def wait_for(what, find, timeout=20.0):
    """Polls `find` until it gives something true; fails after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise TimeoutError("waited %.0f s for %s" % (timeout, what))
        time.sleep(POLL)


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def focused(acc):
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def window(app, role, name):
    """The shown top-level window of `app` with that role and name."""
    for i in range(app.childCount):
        top = app.getChildAtIndex(i)
        if top is not None and top.getRoleName() == role and top.name == name and showing(top):
            return top
    return None


def find(root, role, name):
    for acc in descendants(root):
        if acc.getRoleName() == role and acc.name == name and showing(acc):
            return acc
    return None


def text_of(acc):
    try:
        text = acc.queryText()
    except NotImplementedError:
        return None, None
    return text.getText(0, -1), text.caretOffset


def value_of(acc):
    try:
        value = acc.queryValue()
    except NotImplementedError:
        return None
    return value.currentValue, value.minimumValue, value.maximumValue


def matches(want, got):
    if isinstance(want, re.Pattern):
        return got is not None and want.fullmatch(got) is not None
    return want == got


class Control:
    """What a reader must hear of one control: its role and name find it; every other field
    given is compared (a compiled pattern matches the whole text)."""

    def __init__(self, role, name, description=None, text=None, value=None, caret=None,
                 focused=False, labelled_by=None):
        self.role = role
        self.name = name
        self.description = description
        self.text = text
        self.value = value
        self.caret = caret
        self.focused = focused
        self.labelled_by = labelled_by

    def __str__(self):
        return '%s "%s"' % (self.role, self.name)


def labels_of(acc):
    names = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def check_control(where, root, want):
    acc = find(root, want.role, want.name)
    if acc is None:
        heard = ['%s "%s"' % (a.getRoleName(), a.name) for a in descendants(root) if showing(a)]
        fail('%s: no %s among %s' % (where, want, heard))
        return
    what = "%s: %s" % (where, want)
    text, caret = text_of(acc)
    if want.description is not None and not matches(want.description, acc.description):
        fail('%s: description "%s", want "%s"' % (what, acc.description, want.description))
    if want.text is not None and not matches(want.text, text):
        fail('%s: text %r, want %r' % (what, text, want.text))
    if want.caret is not None and caret != want.caret:
        fail('%s: caret %r, want %r' % (what, caret, want.caret))
    if want.value is not None and value_of(acc) != want.value:
        fail('%s: value %r, want %r' % (what, value_of(acc), want.value))
    if want.labelled_by is not None and want.labelled_by not in labels_of(acc):
        fail('%s: labelled by %r, want "%s"' % (what, labels_of(acc), want.labelled_by))
    if focused(acc) != want.focused:
        fail('%s: focused %s, want %s' % (what, focused(acc), want.focused))


# What a reader may meet without a name: containers and the parts of other elements.
UNNAMED_ROLES = {"filler", "panel", "menu bar", "popup menu", "scroll bar", "table cell",
                 "table column header", "table row header"}


def check_window(where, root, controls):
    """Every control as listed; every element a reader can reach named (a label by what it
    shows), and exactly one focused element in the program, in this window."""
    print("== " + where, flush=True)
    for want in controls:
        check_control(where, root, want)
    for acc in descendants(root):
        if not showing(acc) or acc.name or acc.getRoleName() in UNNAMED_ROLES:
            continue
        text, _ = text_of(acc)
        if acc.getRoleName() == "label" and not text:
            continue  # an empty label shows nothing to hear
        fail('%s: a %s without a name (description "%s", text %r)'
             % (where, acc.getRoleName(), acc.description, text))
    # In the whole program, not only in this window: one focus for the reader to follow.
    holders = ['%s "%s"' % (a.getRoleName(), a.name)
               for a in descendants(root.parent) if focused(a) and showing(a)]
    if len(holders) != 1:
        fail("%s: %d elements focused: %s" % (where, len(holders), holders))


# The boundaries a reader walks a text by (Qt 6.4's bridge answers no granularity query).
BOUNDARIES = [
    ("char", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("sentence", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("line", pyatspi.TEXT_BOUNDARY_LINE_START),
]


def check_text_queries(where, root):
    """Every boundary query at every offset of every text a reader walks comes back, and the
    word at the end of a text is the whole last word."""
    for acc in [root] + list(descendants(root)):
        text, _ = text_of(acc)
        if not text or not showing(acc) or len(text) > 400:
            continue
        iface = acc.queryText()
        what = '%s: %s "%s"' % (where, acc.getRoleName(), acc.name)
        for label, boundary in BOUNDARIES:
            for offset in range(len(text) + 1):
                try:
                    iface.getTextAtOffset(offset, boundary)
                    iface.getTextBeforeOffset(offset, boundary)
                    iface.getTextAfterOffset(offset, boundary)
                except Exception as error:
                    fail("%s: %s query at %d of %d: %s" % (what, label, offset, len(text), error))
                    return
        # The word at the end of the text is the one the last character belongs to ("Taxi", not
        # "Tax").
        at_end = iface.getTextAtOffset(len(text), pyatspi.TEXT_BOUNDARY_WORD_START)
        at_last = iface.getTextAtOffset(len(text) - 1, pyatspi.TEXT_BOUNDARY_WORD_START)
        if at_last[2] == len(text) and tuple(at_end) != tuple(at_last):
            fail("%s: the word at the end is %r, want %r" % (what, tuple(at_end), tuple(at_last)))


class Program:
    """A program started with a reader's switch on, under the test's X server and buses."""

    def __init__(self, path, name):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        self.folder = os.path.dirname(path)
        # What the program says on its error output is read when it ends.
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([path], cwd=self.folder, env=env, stderr=self.errors)
        self.name = name
        self.app = wait_for("the application %s on the bus" % name,
                            lambda: self.alive() and application(name))

    def alive(self):
        if self.process.poll() is not None:
            raise RuntimeError("%s ended with status %s" % (self.name, self.process.returncode))
        return True

    def window(self, role, name):
        return wait_for('%s "%s"' % (role, name),
                        lambda: self.alive() and window(self.app, role, name))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.errors.seek(0)
        said = self.errors.read().decode("utf-8", "replace").splitlines()
        for line, count in sorted(collections.Counter(said).items()):
            if not any(pattern in line for pattern in HARMLESS_WARNINGS):
                fail("%s said %d× on its error output: %s" % (self.name, count, line))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def click(acc):
    """A left click in the middle of the element, where the user clicks."""
    extents = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(extents.x + extents.width // 2),
            str(extents.y + extents.height // 2), "click", "1")


def keys(*names):
    xdotool("key", "--delay", "20", *names)


def type_text(text):
    xdotool("type", "--delay", "20", "--", text)


def choose(window, menu, item):
    """A menu of the window's bar opened with the mouse, and an item of it clicked."""
    click(find(window, "menu item", menu))
    entry = wait_for('the menu item "%s"' % item, lambda: find(window, "menu item", item))
    click(entry)


def top_level(program, role, name):
    return lambda: window(program.app, role, name)


def settle(what, condition):
    """Waits until the program has done what was asked."""
    wait_for(what, condition, timeout=10)


def poll(condition, timeout=5.0):
    """True as soon as `condition` holds, false when it has not within `timeout` seconds."""
    try:
        wait_for("", condition, timeout)
        return True
    except TimeoutError:
        return False


class Events:
    """The events a reader is sent, as Orca listens for them: text changes and caret moves."""

    KINDS = ["object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved"]

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self._record, *self.KINDS)

    def _record(self, event):
        try:
            self.events.append((event.type, event.source.name, event.any_data))
        except Exception:  # the source went away
            pass

    def heard(self, kind, source, piece=None):
        """True when an event of that kind came from the element named `source` (carrying a text
        that contains `piece`, if given). Takes the events that have arrived."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return any(k == kind and s == source and (piece is None or piece in str(d))
                   for k, s, d in self.events)

    def seen(self):
        return sorted({(k, s) for k, s, _ in self.events})

    def clear(self):
        self.heard("", "")
        self.events = []

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self._record, *self.KINDS)


class FocusEvents(Events):
    """The focus and caret events, in the order a reader gets them."""

    KINDS = ["object:state-changed:focused", "object:text-caret-moved"]

    def _record(self, event):
        try:
            if event.type != "object:state-changed:focused" or event.detail1 == 1:
                self.events.append((event.type, event.source.name, event.any_data))
        except Exception:  # the source went away
            pass


def poll_events(events, source):
    """The kinds of the events from the element named `source` that have arrived (a moment
    given for them to come)."""
    poll(lambda: events.heard("object:state-changed:focused", source), timeout=2)
    return [k for k, s, _ in events.events if s == source]


DIGITS = re.compile(r"-?\d+")
# What a program may say on its error output: noise of the platform that is no fault of the
# programs. Anything else fails the test.
HARMLESS_WARNINGS = [
    "QStandardPaths: XDG_RUNTIME_DIR",
]


def dispatchsim(build):
    program = Program(os.path.join(build, "dispatchsim", "dispatchsim"), "dispatchsim")
    try:
        config = program.window("frame", "Настройка конфігурацій")
        settle("the name field's focus", lambda: focused(find(config, "text", "Назва:")))
        check_window("dispatchsim, configuration", config, [
            Control("panel", "Настройка Атопарку"),
            Control("label", "Назва:"),
            Control("text", "Назва:", text="Taxi", caret=4, focused=True, labelled_by="Назва:"),
            Control("label", "К-ть авто:"),
            Control("spin button", "К-ть авто:", text="5", value=(5.0, 0.0, 10000.0),
                    labelled_by="К-ть авто:"),
            Control("label", "Плата за 1 км:"),
            Control("spin button", "Плата за 1 км:", description="грн.", text="2",
                    value=(2.0, -2147483648.0, 2147483647.0)),
            Control("label", "грн."),
            Control("panel", "Настройки міста"),
            Control("label", "К-ть можливих точок призначення:"),
            Control("spin button", "К-ть можливих точок призначення:", text="10",
                    value=(10.0, 0.0, 1000.0)),
            Control("panel", "Відстані між точками (км)"),
            Control("table", "Відстані між точками (км)"),
            Control("push button", "Ввести відстані випадковим чином"),
            Control("push button", "Почати роботу атопарку"),
            Control("push button", "Вийти"),
        ])
        check_text_queries("dispatchsim, configuration", config)

        # A spin edit entered by Tab tells its focus before any move of its caret: a reader
        # follows a caret event of another element silently and then hears the focus as no news.
        events = FocusEvents()
        keys("Tab")
        settle("the cars' focus", lambda: focused(find(config, "spin button", "К-ть авто:")))
        told = [kind for kind in poll_events(events, "К-ть авто:")
                if kind in ("object:state-changed:focused", "object:text-caret-moved")]
        if not told or told[0] != "object:state-changed:focused":
            fail('dispatchsim, Tab to "К-ть авто:": told %s, want the focus first' % told)
        events.stop()

        # Into the grid with the mouse and out of it with Ctrl+Tab: the button after it has the
        # focus, and no cell keeps it.
        click(find(config, "table", "Відстані між точками (км)"))
        keys("ctrl+Tab")
        settle("the focus after the grid",
               lambda: focused(find(config, "push button", "Ввести відстані випадковим чином")))
        check_window("dispatchsim, configuration after the grid", config, [
            Control("text", "Назва:", text="Taxi"),
            Control("push button", "Ввести відстані випадковим чином", focused=True),
        ])

        # The help (F1) and the about box from the configuration window's menu.
        keys("F1")
        help_window = program.window("dialog", "Довідка")
        check_window("dispatchsim, help", help_window, [])
        check_text_queries("dispatchsim, help", help_window)
        keys("Escape")
        settle("the help closed", lambda: not top_level(program, "dialog", "Довідка")())
        choose(config, "Довідка", "Про програму")
        about = wait_for("the about box", lambda: next(
            (w for w in [window(program.app, "dialog", n) for n in dialog_names(program.app)]
             if w is not None and w.name.startswith("dispatchsim — симулятор")), None))
        check_window("dispatchsim, about", about, [
            Control("push button", ok_name(about), focused=True),
        ])
        keys("Return")
        settle("the about box closed", lambda: not any(
            n.startswith("dispatchsim — симулятор") for n in dialog_names(program.app)))

        click(find(config, "push button", "Ввести відстані випадковим чином"))
        click(find(config, "push button", "Почати роботу атопарку"))
        work = program.window("frame", "Taxi")
        settle("the operation window's focus",
               lambda: focused(find(work, "push button", "Генерувати замовлення")))
        check_window("dispatchsim, operation", work, [
            Control("panel", "Інформація роботи автопарку"),
            Control("label", "Час:"),
            Control("push button", "Генерувати замовлення", focused=True),
            Control("push button", "Вийти"),
            Control("panel", "Лог"),
            Control("text", "Лог"),
            Control("push button", "Зберегти лог"),
            Control("push button", "Очистити лог"),
        ])
        check_read_outs(work)

        # The order panel: the first point takes the focus, and both are heard with their text.
        click(find(work, "push button", "Генерувати замовлення"))
        point_a = lambda: find(work, "spin button", "З пункту:")
        settle("the order panel", point_a)
        check_window("dispatchsim, order panel", work, [
            Control("spin button", "З пункту:", text=DIGITS, focused=True,
                    labelled_by="З пункту:"),
            Control("spin button", "в пункт:", text=DIGITS, labelled_by="в пункт:"),
            Control("push button", "Підтвердити"),
            Control("push button", "Відмінити"),
        ])
        check_text_queries("dispatchsim, order panel", work)

        # An order from point 1 to point 2, typed and confirmed: its line in the log is heard as
        # text inserted.
        events = Events()
        keys("ctrl+a")
        type_text("1")
        keys("Tab", "ctrl+a")
        type_text("2")
        settle("the points typed", lambda: text_of(find(work, "spin button", "в пункт:"))[0] == "2"
               and text_of(point_a())[0] == "1")
        click(find(work, "push button", "Підтвердити"))
        if not poll(lambda: events.heard("object:text-changed:insert", "Лог",
                                          "Прийнято замовлення")):
            fail("dispatchsim, log: the confirmed order's line was not heard as inserted (%s)"
                 % events.seen())

        # What is typed is heard as typed, with the caret after it; a number out of range is
        # reported as shown.
        click(find(work, "push button", "Генерувати замовлення"))
        settle("the order panel again", lambda: focused(point_a()))
        events.clear()
        for typed, value in [("42", 42.0), ("-1", -1.0), ("99999999999999999999", 1e20)]:
            keys("ctrl+a", "BackSpace")
            type_text(typed)
            settle("the typed text " + typed, lambda: text_of(point_a())[0] == typed)
            check_control("dispatchsim, typed " + typed, work,
                          Control("spin button", "З пункту:", text=typed, caret=len(typed),
                                  focused=True))
            if value_of(point_a())[0] != value:
                fail('dispatchsim, typed %s: value %r, want %r'
                     % (typed, value_of(point_a())[0], value))
        for kind, piece in [("object:text-changed:insert", "-"),
                            ("object:text-caret-moved", None)]:
            if not poll(lambda: events.heard(kind, "З пункту:", piece)):
                fail('dispatchsim, typed: no %s event from "З пункту:" (%s)'
                     % (kind, events.seen()))
        events.stop()

        # Escape withdraws the order; the pause is said wherever the focus is, as a notification
        # of its own (what Orca speaks whatever has the focus).
        keys("Escape")
        settle("the order panel withdrawn", lambda: find(work, "spin button", "З пункту:") is None)
        for key, said in [("ctrl+p", "Пауза"), ("ctrl+p", "Продовжено")]:
            keys(key)
            settle('the notification "%s"' % said, lambda: find(work, "notification", said))

        # The simulation menu's dialog and window.
        choose(work, "Симуляція", "Автоматичні замовлення…")
        auto_orders = program.window("dialog", "Автоматичні замовлення")
        check_window("dispatchsim, automatic orders", auto_orders, [
            Control("spin button", "Замовлень за годину", text=DIGITS, focused=True),
            Control("spin button", "Зерно", text=DIGITS),
            Control("push button", "OK"),
            Control("push button", "Скасувати"),
        ])
        check_text_queries("dispatchsim, automatic orders", auto_orders)
        click(find(auto_orders, "push button", "Скасувати"))
        settle("the automatic orders closed",
               lambda: not top_level(program, "dialog", "Автоматичні замовлення")())
        choose(work, "Симуляція", "Графік роботи")
        chart = program.window("frame", "Графік роботи")
        check_window("dispatchsim, chart", chart, [
            Control("push button", "Зберегти графік…"),
        ])
    finally:
        program.stop()


def dialog_names(app):
    return [app.getChildAtIndex(i).name for i in range(app.childCount)
            if app.getChildAtIndex(i) is not None
            and app.getChildAtIndex(i).getRoleName() == "dialog"
            and showing(app.getChildAtIndex(i))]


def ok_name(box):
    """The name of a message box's button (Qt's own text, translated or not)."""
    buttons = [a.name for a in descendants(box) if a.getRoleName() == "push button"]
    return buttons[0] if buttons else "OK"


def check_read_outs(work):
    """The operation window's read-outs are heard as the values they show (name and text),
    described by the captions beside them; the captions are the labels they are labelled by."""
    captions = ["К-ть авто на виїзді:", "К-ть авто в гаражі:", "К-ть виконаних замовлень:",
                "К-ть замовлень в черзі:", "Сума виручки:"]
    wanted = ["Час, години", "Час, хвилини"] + captions
    found = {}
    for acc in descendants(work):
        if acc.getRoleName() == "label" and acc.description in wanted and showing(acc):
            found[acc.description] = acc
    if sorted(found) != sorted(wanted):
        fail("dispatchsim, operation: read-outs described as %s, want %s"
             % (sorted(found), sorted(wanted)))
    for description, acc in found.items():
        what = 'dispatchsim, operation: read-out "%s"' % description
        if not re.fullmatch(r"\d+(г\.|хв\.| ?грн\.)?", acc.name):
            fail('%s is heard as "%s"' % (what, acc.name))
        if text_of(acc)[0] != acc.name:
            fail('%s: text %r, name "%s"' % (what, text_of(acc)[0], acc.name))
        if description in captions and description not in labels_of(acc):
            fail("%s: labelled by %s" % (what, labels_of(acc)))


START_PROMPT = "Щоб почати роботу заведіть машину Press Enter"


def drivesim(build):
    program = Program(os.path.join(build, "drivesim", "drivesim"), "drivesim")
    try:
        prompt = program.window("dialog", START_PROMPT)
        ok = wait_for("the start prompt's button",
                      lambda: [a for a in descendants(prompt)
                               if a.getRoleName() == "push button" and focused(a)])
        check_window("drivesim, start prompt", prompt, [
            Control("label", START_PROMPT),
            Control("push button", ok[0].name, focused=True),
        ])
        keys("Return")
        main = program.window("frame", "Vorna Sedan")
        settle("the start prompt closed", lambda: window(program.app, "dialog", START_PROMPT)
               is None)
        check_window("drivesim, main window", main, [
            Control("text", "Швидкість, км/год", text="0"),
            Control("text", "Ручник", text="Ручник Неактивний"),
            Control("text", "Стан автомобіля", text="Стан: Відмінно"),
            Control("text", "Журнал подій", text=""),
            Control("slider", "Передача", value=(0.0, 0.0, 5.0)),
            Control("slider", "Паливо", description="1 — повний бак, 5 — порожній"),
            Control("slider", "Кермо", description="0 — ліворуч, 1 — прямо, 2 — праворуч",
                    value=(1.0, 0.0, 2.0)),
            Control("image", "Дорога вільна"),
            Control("dial", "Спідометр", text="0 км/год", value=(0.0, 0.0, 180.0)),
            Control("dial", "Тахометр", text="0 об/хв", value=(0.0, 0.0, 4000.0)),
            Control("label", "Годинник", text=""),
        ])
        check_text_queries("drivesim, main window", main)

        # Enter starts the engine and Up takes the first gear: the clock (from its first tick)
        # and the gear are heard with what they show, and so are the wheel and the reaction
        # counter once they show something.
        keys("Return", "Up")
        shown = ["години", "хвилини", "секунди", "передача"]
        read_outs = lambda: {a.description: a.name for a in descendants(main)
                             if a.getRoleName() == "label" and a.description}
        settle("the clock and the gear", lambda: all(read_outs().get(d) for d in shown))
        for description, name in sorted(read_outs().items()):
            if (name or description in shown) and not re.fullmatch(r"\d+|[LNR]", name):
                fail('drivesim, running: read-out "%s" is heard as "%s"' % (description, name))
        check_window("drivesim, running", main, [
            Control("text", "Журнал подій",
                    text="Машина успішно заведена\nУвімкнена наступна передача"),
            Control("slider", "Передача", value=(1.0, 0.0, 5.0)),
            Control("label", "Годинник", text=re.compile(r"0:00:\d\d")),
        ])

        click(find(main, "menu item", "Справка"))
        help_box = program.window("dialog", "Справка")
        check_window("drivesim, help", help_box, [
            Control("text", "Клавіші керування", text=re.compile(r"\s*Справка\n.*", re.S),
                    caret=0, focused=True),
        ])
        check_text_queries("drivesim, help", help_box)
        # The arrows move the caret through the keys, and a reader is told where it went.
        help_text = find(help_box, "text", "Клавіші керування")
        events = Events()
        keys("Down", "Down")
        lines = text_of(help_text)[0].split("\n")
        third_line = len(lines[0]) + 1 + len(lines[1]) + 1
        settle("the help's caret on its third line",
               lambda: text_of(help_text)[1] == third_line)
        if not poll(lambda: events.heard("object:text-caret-moved", "Клавіші керування")):
            fail("drivesim, help: the caret's moves are not heard")
        events.stop()
        keys("Escape")
        settle("the help closed", lambda: window(program.app, "dialog", "Справка") is None)

        click(find(main, "menu item", "Про Програму"))
        about = program.window("dialog", "Про Програму")
        check_window("drivesim, about", about, [
            Control("label", "Назва Роботи"),
            Control("label", "Програма, що моделює роботу автомобіля"),
            Control("label", "Vorna Sedan"),
        ])
        keys("Escape")
        settle("the about box closed", lambda: window(program.app, "dialog", "Про Програму")
               is None)
    finally:
        program.stop()


def start_x_server():
    """Xvfb on the first free display it finds (it writes the number it took); DISPLAY names it
    for the programs and xdotool."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset",
                               "-screen", "0", "1280x1024x24"], pass_fds=[write])
    os.close(write)
    ready, _, _ = select.select([read], [], [], 20)
    number = os.read(read, 64).decode().strip() if ready else ""
    # Kept open for the server's life: a server that finds no reader there may write its number
    # again, fails ("Cannot write display number") and takes the programs with it.
    server.display_pipe = read
    if not number:
        server.kill()
        raise RuntimeError("Xvfb gave no display")
    os.environ["DISPLAY"] = ":" + number
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder, e.g. build/release")
    parser.add_argument("programs", nargs="*", default=["dispatchsim", "drivesim"])
    args = parser.parse_args()
    began = time.monotonic()
    server = start_x_server()
    for name in args.programs:
        try:
            {"dispatchsim": dispatchsim, "drivesim": drivesim}[name](os.path.abspath(args.build))
        except Exception as error:  # one program's failure does not hide the other's
            fail("%s: %s: %s" % (name, type(error).__name__, error))
    print("atspi-test: both programs read in %.1f s" % (time.monotonic() - began), flush=True)
    server.terminate()
    server.wait()
    os.close(server.display_pipe)
    if failures:
        print("atspi-test: %d failures" % len(failures))
        return 1
    print("atspi-test: every window is heard as it should be")
    return 0


if __name__ == "__main__":
    sys.exit(main())
