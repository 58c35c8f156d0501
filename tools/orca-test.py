#!/usr/bin/python3
"""What a real screen reader, Orca, says of both programs.

Run by tools/orca-test.sh inside a D-Bus session of its own. It starts an X server (Xvfb), Orca
with no speech server and its debug log (every utterance Orca would speak is written there as
"SPEECH OUTPUT: '…'"), then each program, and drives them with xdotool as a user would, from the
keyboard wherever a user of a reader would use it. After each step it waits (polling, bounded)
for what Orca must say, and fails naming what was not spoken and what was. The programs run
exactly as a user starts them: Orca switches the accessibility on.
Exit status 0 when everything was heard.
"""

import argparse
import builtins
import ctypes
import importlib.machinery
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_orca(debug_file):
    """Orca itself (/usr/bin/orca), with two changes that only a test needs: its debug log is
    written a line at a time (it is read while Orca runs), and it does not look for other Orcas
    of the same user (it has its own buses; a reader of the user's own, or a parallel test,
    would make it refuse to start)."""
    loader = importlib.machinery.SourceFileLoader("orca_program", "/usr/bin/orca")
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_program", loader))
    loader.exec_module(module)
    module.otherOrcas = lambda: []
    module.setProcessName = lambda name: True
    module.open = lambda name, mode: builtins.open(name, mode, buffering=1, encoding="utf-8")
    # No speech server and no braille display: what it would say is in its debug log.
    sys.argv = ["orca", "--disable", "speech,braille", "--debug-file", debug_file]
    sys.exit(module.main())


if len(sys.argv) == 3 and sys.argv[1] == "--run-orca":
    run_orca(sys.argv[2])

import pyatspi  # noqa: E402 (not needed by Orca's own process above)

# The helpers of the real-bus test: finding elements, the mouse and the keyboard, the X server.
_loader = importlib.machinery.SourceFileLoader("atspi_test", os.path.join(HERE, "atspi-test.py"))
bus = importlib.util.module_from_spec(importlib.util.spec_from_loader("atspi_test", _loader))
_loader.exec_module(bus)
fail = bus.fail
failures = bus.failures
find = bus.find
keys = bus.keys
type_text = bus.type_text
click = bus.click
wait_for = bus.wait_for

# How long a step may take to be heard: Orca and the programs share a busy machine.
HEARD_WITHIN = 15.0
UTTERANCE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)$")
CONTINUED = " " * 18
# Orca's voice settings follow the closing quote: "'{'established': False}" or "' voice=system{…}".
VOICE = re.compile(r"'(?: voice=\w+)? ?\{[^']*'established'.*\}$", re.S)


class Orca:
    """Orca running on the test's buses, and what it has said so far."""

    def __init__(self, folder):
        self.log = os.path.join(folder, "orca-debug.log")
        self.output = open(os.path.join(folder, "orca-output.log"), "wb")
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--run-orca",
                                         self.log], stdout=self.output, stderr=subprocess.STDOUT)
        self.said = []
        self._offset = 0
        self._rest = ""
        self._entry = None  # the utterance being read, over several lines of the log
        wait_for("Orca to start", lambda: self.alive() and "ORCA: Starting registry" in
                 self._read_raw_once(), timeout=30)

    def alive(self):
        if self.process.poll() is not None:
            raise RuntimeError("Orca ended with status %s" % self.process.returncode)
        return True

    def _read_raw_once(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def _read(self):
        """The utterances logged since the last look, added to `said`."""
        try:
            with open(self.log, "rb") as log:
                log.seek(self._offset)
                data = log.read()
        except FileNotFoundError:
            return
        self._offset += len(data)
        text = self._rest + data.decode("utf-8", "replace")
        lines = text.split("\n")
        self._rest = lines.pop()  # a line not yet ended
        for line in lines:
            if self._entry is not None and line.startswith(CONTINUED):
                self._entry += "\n" + line[len(CONTINUED):]
                continue
            self._finish()
            match = UTTERANCE.match(line)
            if match:
                self._entry = match.group(1)
        if self._entry is not None and VOICE.search(self._entry):
            self._finish()

    def _finish(self):
        if self._entry is None:
            return
        match = VOICE.search(self._entry)
        self.said.append(self._entry[:match.start()] if match else self._entry)
        self._entry = None

    def mark(self):
        """Where the next step's utterances begin."""
        self._read()
        return len(self.said)

    def since(self, mark):
        self._read()
        return self.said[mark:]

    def expect(self, what, pattern, mark, timeout=HEARD_WITHIN):
        """Waits until Orca has said something that contains `pattern` (a text, or a compiled
        pattern searched in each utterance) since `mark`; returns that utterance, or fails."""
        found = lambda: next((u for u in self.since(mark) if heard_in(pattern, u)), None)
        try:
            return wait_for(what, lambda: self.alive() and found(), timeout)
        except TimeoutError:
            fail("not spoken: %s (%r); Orca said since: %r" % (what, shown(pattern),
                                                               self.since(mark)))
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()


def heard_in(pattern, utterance):
    if isinstance(pattern, re.Pattern):
        return pattern.search(utterance) is not None
    return pattern in utterance


def shown(pattern):
    return pattern.pattern if isinstance(pattern, re.Pattern) else pattern


class Program(bus.Program):
    """A program started as a user starts it: no switch of its own for the accessibility; Orca
    turns it on."""

    def __init__(self, path, name, extra_env=None):
        env = dict(os.environ, LC_ALL="C.UTF-8", **(extra_env or {}))
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.folder = os.path.dirname(path)
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([path], cwd=self.folder, env=env, stderr=self.errors)
        self.name = name
        self.app = wait_for("the application %s on the bus" % name,
                            lambda: self.alive() and bus.application(name))


def step(orca, what, action, pattern, timeout=HEARD_WITHIN):
    """Does `action` and waits until Orca says `pattern`."""
    print("-- " + what, flush=True)
    mark = orca.mark()
    action()
    return orca.expect(what, pattern, mark, timeout)


REPLIES = []  # how long each query of answers_within took, in seconds


def answers_within(acc, seconds):
    """True when the program answers a text query of the element within `seconds`: a query
    that the reader's library does not answer from its cache."""
    pyatspi.setTimeout(int(seconds * 1000), int(seconds * 1000))
    began = time.monotonic()
    try:
        acc.queryText().getText(0, -1)
        return True
    except Exception as error:
        print("   no answer: %s" % error, flush=True)
        return False
    finally:
        REPLIES.append(time.monotonic() - began)
        pyatspi.setTimeout(5000, 15000)


def read_out(work, description):
    return next((a for a in bus.descendants(work) if a.getRoleName() == "label"
                 and a.description == description and bus.showing(a)), None)


# A cell of the grid: its distance, or its row or column header.
CELL_HEARD = re.compile(r"\d|База")
# The log's new lines as the window says them (Orca reads the current line by itself when the
# log takes the focus: that is not what is asserted).
LOG_ANNOUNCEMENT = re.compile(r"^notification (Нових рядків: \d+\. Останній: .+|.*\d\dхв\. : .+)")


def dispatchsim(orca, build):
    mark = orca.mark()
    program = Program(os.path.join(build, "dispatchsim", "dispatchsim"), "dispatchsim")
    try:
        config = program.window("frame", "Настройка конфігурацій")
        # Fields by their names, with what they hold; a spin edit entered by Tab says its name
        # and its value.
        orca.expect("the configuration window", "Настройка конфігурацій frame", mark)
        orca.expect("the name field", "Назва: text", mark)
        step(orca, "Tab to the cars", lambda: keys("Tab"), re.compile(r"^К-ть авто:.*spin button"))
        orca.expect("the cars' value", "5", mark)
        step(orca, "Tab to the fee", lambda: keys("Tab"),
             re.compile(r"^Плата за 1 км:.*spin button"))
        step(orca, "Tab to the points", lambda: keys("Tab"),
             re.compile(r"^К-ть можливих точок призначення:.*spin button"))
        # The grid, filled at random: its name and size, then the cells as the arrows move.
        step(orca, "the random fill", lambda: click(
            find(config, "push button", "Ввести відстані випадковим чином")),
            "Ввести відстані випадковим чином")
        step(orca, "Shift+Tab into the grid", lambda: keys("shift+Tab"),
             re.compile(r"Відстані між точками \(км\)|table with 11 rows 11 columns"))
        step(orca, "a cell to the right", lambda: keys("Right"), CELL_HEARD)
        step(orca, "a cell below", lambda: keys("Down"), CELL_HEARD)
        keys("ctrl+Tab")
        # The menus: F10 opens the first.
        step(orca, "F10 opens the menu", lambda: keys("F10"), "Файл")
        keys("Escape", "Escape")
        # A message box is heard as what it says, with its button.
        step(orca, "the about box", lambda: bus.choose(config, "Довідка", "Про програму"),
             "dispatchsim — симулятор")
        keys("Return")
        wait_for("the about box closed", lambda: not any(
            n.startswith("dispatchsim — симулятор") for n in bus.dialog_names(program.app)))

        mark = orca.mark()
        click(find(config, "push button", "Почати роботу атопарку"))
        work = program.window("frame", "Taxi")
        orca.expect("the operation window", "Taxi frame", mark)
        orca.expect("the order button's focus", "Генерувати замовлення", mark)

        # The order panel: "З пункту:" takes the focus and is heard with its name; Tab to
        # "в пункт:"; Escape cancels the panel; Enter in a point confirms it.
        step(orca, "the order panel", lambda: keys("Return"),
             re.compile(r"З пункту:.*spin button"))
        step(orca, "Tab to the destination", lambda: keys("Tab"),
             re.compile(r"в пункт:.*spin button"))
        keys("Escape")
        settle_gone = lambda: find(work, "spin button", "З пункту:") is None
        if not bus.poll(settle_gone):
            fail("dispatchsim: Escape did not cancel the order panel")
        bus.settle("the focus back on the order button",
                   lambda: bus.focused(find(work, "push button", "Генерувати замовлення")))
        step(orca, "the order panel again", lambda: keys("Return"),
             re.compile(r"З пункту:.*spin button"))
        keys("ctrl+a")
        type_text("1")
        keys("Tab", "ctrl+a")
        type_text("2")
        bus.settle("the points typed", lambda: bus.text_of(
            find(work, "spin button", "в пункт:"))[0] == "2")
        keys("Return")
        if not bus.poll(settle_gone):
            fail("dispatchsim: Enter in \"в пункт:\" did not confirm the order")
        log = find(work, "text", "Лог")
        if "Прийнято замовлення" not in (bus.text_of(log)[0] or ""):
            fail("dispatchsim: Enter in \"в пункт:\" logged no order: %r" % bus.text_of(log)[0])

        # Pause and go on: Ctrl+P and the Pause key, wherever the focus is.
        step(orca, "Ctrl+P pauses", lambda: keys("ctrl+p"), "Пауза")
        step(orca, "Ctrl+P goes on", lambda: keys("ctrl+p"), "Продовжено")
        step(orca, "Pause pauses", lambda: keys("Pause"), "Пауза")
        step(orca, "Pause goes on", lambda: keys("Pause"), "Продовжено")

        # The clock and the statistics on demand, with the values they show (paused, so that
        # they stand still while they are compared), and the reader's cache follows them.
        keys("ctrl+p")
        minutes = read_out(work, "Час, хвилини")
        shown_minutes = minutes.name
        said = step(orca, "Ctrl+I says the clock and the statistics", lambda: keys("ctrl+i"),
                    re.compile(r"Час: \d\d(г\.)?:\d\d(хв\.)?\.? К-ть авто на виїзді: \d+\. "
                               r"К-ть авто в гаражі: \d+\. К-ть виконаних замовлень: \d+\. "
                               r"К-ть замовлень в черзі: \d+\. Сума виручки: \d+ ?грн\."))
        if said is not None and ":" + shown_minutes not in said:
            fail("dispatchsim: Ctrl+I said %r while the minutes read %r" % (said, shown_minutes))
        keys("ctrl+p")
        bus.settle("the clock going on", lambda: read_out(work, "Час, хвилини").name
                   != shown_minutes)
        # The reader's cache follows the read-outs: each name, as the reader's library keeps it
        # from the change events, is what the label shows now (its text, asked of the program).
        keys("ctrl+p")
        for description in ["Час, години", "Час, хвилини", "К-ть замовлень в черзі:"]:
            acc = read_out(work, description)
            cached = wait_for("the cache of " + description,
                              lambda: acc.name == bus.text_of(acc)[0] and acc.name, timeout=5)
            if cached != bus.text_of(acc)[0]:
                fail("dispatchsim: the reader's cache of %s holds %r, the label shows %r"
                     % (description, acc.name, bus.text_of(acc)[0]))
        keys("ctrl+p")

        # Orders by themselves, one an hour: the dialog's fields by their names; "Зерно"
        # entered by Tab says its name and value.
        step(orca, "the automatic orders", lambda: bus.choose(work, "Симуляція",
                                                              "Автоматичні замовлення…"),
             re.compile(r"Замовлень за годину.*spin button"))
        auto_orders = program.window("dialog", "Автоматичні замовлення")
        type_text("1")
        step(orca, "Tab to the seed", lambda: keys("Tab"), re.compile(r"^Зерно:? \d+ spin button"))
        click(find(auto_orders, "push button", "OK"))
        bus.settle("the automatic orders closed",
                   lambda: bus.window(program.app, "dialog", "Автоматичні замовлення") is None)

        # The log's new lines while it has the focus, at a pace a person can follow.
        choose_speed(work, "Швидкість ×60")
        mark = orca.mark()
        click(log)
        orca.expect("the log's focus", "Лог", mark)
        click_order(work, log)
        orca.expect("the log's new lines", LOG_ANNOUNCEMENT, mark)

        # At the fastest speed: the log's lines at most about once a second, and the window
        # answers the bus within a second, running and right after the pause.
        mark = orca.mark()
        choose_speed(work, "Якнайшвидше")
        click(log)
        began = time.monotonic()
        unanswered = 0
        while time.monotonic() - began < 4:
            if not answers_within(read_out(work, "Час, хвилини"), 1.0):
                unanswered += 1
            time.sleep(0.2)
        paused_at = time.monotonic()
        pause_mark = orca.mark()
        keys("ctrl+p")
        if orca.expect("the pause at the fastest speed", "Пауза", pause_mark) is not None:
            print("   the pause heard %.0f ms after Ctrl+P" % (1000 * (time.monotonic() - paused_at)),
                  flush=True)
        for _ in range(5):
            if not answers_within(read_out(work, "Час, хвилини"), 1.0):
                unanswered += 1
        print("   %d queries at the fastest speed, the longest answered in %.0f ms"
              % (len(REPLIES), 1000 * max(REPLIES)), flush=True)
        if unanswered:
            fail("dispatchsim, fastest speed: %d text queries not answered within a second"
                 % unanswered)
        log_lines = [u for u in orca.since(mark) if u.startswith("notification Нових рядків")]
        if len(log_lines) > 7:
            fail("dispatchsim, fastest speed: %d announcements of the log in about 4 s: %r"
                 % (len(log_lines), log_lines))
        orca.expect("the log at the fastest speed", LOG_ANNOUNCEMENT, mark)

        # The chart window is announced by its name.
        step(orca, "the chart window", lambda: bus.choose(work, "Симуляція", "Графік роботи"),
             "Графік роботи")
        # The chart's figures: Tab goes round its four panels; the first says its lines' values
        # at the last minute and the run's summary. (Where the focus is when the window opens
        # depends on how soon it is asked: the panels are tried one after another.)
        print("-- the chart's figures", flush=True)
        figures = re.compile(r"Авто на виїзді: [0-9  ]+.*Прийнято замовлень: [0-9  ]+")
        mark = orca.mark()
        for _ in range(5):
            keys("Tab")
            if bus.poll(lambda: any(heard_in(figures, u) for u in orca.since(mark)), timeout=3):
                break
        orca.expect("the chart's figures", figures, mark)
    finally:
        program.stop()


def choose_speed(work, caption):
    bus.choose(work, "Симуляція", caption)
    wait_for("the menu closed", lambda: find(work, "menu item", caption) is None or not
             bus.showing(find(work, "menu item", caption)), timeout=10)


def click_order(work, log):
    """An order from point 1 to point 2, the focus given back to the log."""
    click(find(work, "push button", "Генерувати замовлення"))
    bus.settle("the order panel", lambda: bus.focused(find(work, "spin button", "З пункту:")))
    keys("ctrl+a")
    type_text("1")
    keys("Tab", "ctrl+a")
    type_text("2")
    bus.settle("the points typed", lambda: bus.text_of(
        find(work, "spin button", "в пункт:"))[0] == "2")
    keys("Return")
    bus.settle("the order confirmed", lambda: find(work, "spin button", "З пункту:") is None)
    click(log)


START_PROMPT = "Щоб почати роботу заведіть машину Press Enter"
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def road_event_second():
    """A wall-clock second whose draws give a road event: the car draws each event from the C
    runtime seeded by the second of the draw, so with the clock held at this second every draw
    (at seconds 20 and 40 of the drive) brings one. An obstacle is kind 1 with a hazard of 1 to
    3, a sign kind 2 with a sign of 2 to 4."""
    libc = ctypes.CDLL("libc.so.6")
    for second in range(1_800_000_000, 1_800_001_000):
        libc.srand(ctypes.c_uint(second))
        value = libc.rand()
        if (value % 3 == 1 and value % 5 in (1, 2, 3)) or (value % 3 == 2 and value % 5 in (2, 3, 4)):
            return second
    raise RuntimeError("no second with a road event")


def preload(program, library):
    """LD_PRELOAD for `library`: a program built with AddressSanitizer needs its runtime first in
    the list, or it refuses to start."""
    linked = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    asan = re.search(r"=> (\S*libasan\.so\S*)", linked)
    return asan.group(1) + ":" + library if asan else library


def drivesim(orca, build):
    # The wall clock held at that second for the car program only; its timers run on the
    # monotonic clock, which goes on.
    held = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(road_event_second()))
    path = os.path.join(build, "drivesim", "drivesim")
    mark = orca.mark()
    program = Program(path, "drivesim", {"LD_PRELOAD": preload(path, FAKETIME), "FAKETIME": held,
                                         "TZ": "UTC", "FAKETIME_DONT_FAKE_MONOTONIC": "1"})
    try:
        program.window("dialog", START_PROMPT)
        orca.expect("the start prompt", START_PROMPT, mark)
        keys("Return")
        main = program.window("frame", "Vorna Sedan")
        bus.settle("the start prompt closed",
                   lambda: bus.window(program.app, "dialog", START_PROMPT) is None)
        orca.expect("the main window", "Vorna Sedan", mark)
        # The engine, the gear, the speed and the wheel, each heard as it changes (at most once a
        # second).
        step(orca, "Enter starts the engine", lambda: keys("Return"), "Машина успішно заведена")
        step(orca, "Up takes the first gear", lambda: keys("Up"), "передача 1")
        step(orca, "W speeds up", lambda: keys("w"), re.compile(r"[1-9]\d* км/год, передача 1"))
        step(orca, "A steers left", lambda: keys("a"), "кермо ліворуч")
        step(orca, "D steers back", lambda: keys("d"), "кермо прямо")
        # The road events and their verdicts come by themselves while the car moves (at second
        # 20 or 40 of the clock, judged within ten seconds): the log heard on demand first.
        step(orca, "Ctrl+L says the log", lambda: keys("ctrl+l"),
             re.compile(r"Журнал подій:\n(.*\n)*Увімкнена наступна передача"))
        mark = orca.mark()
        event = orca.expect("a road event", re.compile(
            r"небезпека|Обмеження швидкості|Світлофор проїзд заборонено"), mark, timeout=45)
        if event is not None:
            orca.expect("the road event's verdict", re.compile(r"A-V-A-R-I-A|G-O-O-D"), mark,
                        timeout=30)
        # F10 opens the menu bar; the help's key list is read line by line with the arrows.
        step(orca, "F10 opens drivesim's menu", lambda: keys("F10"), "Настройки")
        keys("Escape")
        refuel = lambda: find(main, "menu item", "Заправити - Z")
        bus.settle("the menu closed", lambda: refuel() is None or not bus.showing(refuel()))
        step(orca, "the help", lambda: click(find(main, "menu item", "Справка")), "Справка")
        step(orca, "Down reads the help's keys", lambda: keys("Down", "Down"),
             "RETURN -> Завести автомобіль")
        step(orca, "Down reads the next key", lambda: keys("Down", "Down"),
             "W -> Збільшитии швидкість")
        keys("Escape")
    finally:
        program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder, e.g. build/release")
    parser.add_argument("programs", nargs="*", default=["dispatchsim", "drivesim"])
    args = parser.parse_args()
    began = time.monotonic()
    server = bus.start_x_server()
    folder = tempfile.mkdtemp(prefix="orca-test-")
    orca = None
    try:
        orca = Orca(folder)
        for name in args.programs:
            try:
                {"dispatchsim": dispatchsim, "drivesim": drivesim}[name](
                    orca, os.path.abspath(args.build))
            except Exception as error:  # one program's failure does not hide the other's
                fail("%s: %s: %s" % (name, type(error).__name__, error))
    except Exception as error:
        fail("orca: %s: %s" % (type(error).__name__, error))
    finally:
        if orca is not None:
            orca.stop()
        server.terminate()
        server.wait()
        os.close(server.display_pipe)
    print("orca-test: both programs heard in %.1f s" % (time.monotonic() - began), flush=True)
    if os.environ.get("ORCA_TEST_LOGS"):  # Orca's debug log kept for a look
        subprocess.run(["cp", "-r", folder + "/.", os.environ["ORCA_TEST_LOGS"]], check=False)
    if failures:
        print("orca-test: %d failures" % len(failures))
        return 1
    print("orca-test: Orca said everything it should")
    subprocess.run(["rm", "-rf", folder], check=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
