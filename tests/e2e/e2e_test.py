#!/usr/bin/env python3
"""End to end: the real `vantrel` on a real X server.

Starts its own Xvfb on a free display, drives the program with xdotool, reads and writes the X
clipboard with xclip, and compares what the window copies with what `vantrel-fit` prints for the same
parameters. Every process it starts it also stops. Set VANTREL_SCREENSHOT=path.png to save a picture
of the window with a robust fit shown."""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ximage  # noqa: E402
import xlib  # noqa: E402

TIMEOUT = 10.0
DATA_BLUE = (0, 0, 255)
FIT_RED = (255, 0, 0)


class Failure(Exception):
    pass


def wait_for(what, condition, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


class XServer:
    """Xvfb on the first free display number, which it picks itself (-displayfd)."""

    def __init__(self, window_manager=False):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x900x24", "-nolisten", "tcp",
             "-dpi", "96"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        self.xlib = xlib.Display(self.display)
        self.window_manager = None
        if window_manager:
            # openbox frames the windows, places them and lets them be maximised, as a desktop does.
            self.window_manager = subprocess.Popen(["openbox"], env=self.env(), stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL)
            wait_for("the window manager", lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(), capture_output=True,
                text=True).stdout)

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE") and not k.startswith("LC_")}
        env.update(DISPLAY=self.display, QT_QPA_PLATFORMTHEME="", QT_SCALE_FACTOR="1", LANG="C.UTF-8")
        env.update(extra)
        return env

    def stop(self):
        if self.window_manager is not None:
            self.window_manager.terminate()
            self.window_manager.wait(timeout=10)
        self.xlib.close()
        self.process.terminate()
        self.process.wait(timeout=10)


class Clipboard:
    """The X clipboard through xclip. An owner that xclip runs must stay alive until it is read, so each
    one is kept and stopped afterwards."""

    def __init__(self, server):
        self.env = server.env()
        self.owners = []

    def read(self, target=None):
        cmd = ["xclip", "-selection", "clipboard", "-o"] + (["-t", target] if target else [])
        p = subprocess.run(cmd, env=self.env, capture_output=True, timeout=TIMEOUT)
        return p.stdout if p.returncode == 0 else None

    def targets(self):
        data = self.read("TARGETS")
        return data.decode().split() if data else []

    def write(self, text):
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.owners.append(owner)
        wait_for("xclip to own the clipboard", lambda: self.read() == text.encode())

    def stop(self):
        for owner in self.owners:
            if owner.poll() is None:
                owner.terminate()
                owner.wait(timeout=5)


def layouts(log):
    """The windows' control rectangles from the program's layout log (VANTREL_LOG_LAYOUT=1), one dict
    per window as it was logged, in order: {id: (x, y, w, h)} in screen coordinates."""
    blocks, current = [], None
    for line in log.splitlines():
        words = line.split()
        if len(words) != 7 or words[0] != "layout":
            current = None
            continue
        if current is None or words[1] in current:
            current = {}
            blocks.append(current)
        current[words[1]] = tuple(int(v) for v in words[3:])
    return blocks


class Vantrel:
    """One run of the program, its main window and the positions of its controls as it logs them."""

    def __init__(self, server, program, args, config=None, **env):
        """config: the folder the program keeps its settings in (XDG_CONFIG_HOME); by default a fresh
        one of its own, removed when it stops, so no run sees another's settings or the user's."""
        self.server = server
        # The layout log is in the screen's logical pixels; xdotool and the pictures in the device's.
        self.scale = float(env.get("QT_SCALE_FACTOR", 1))
        self.stderr = tempfile.TemporaryFile()
        self.own_config = None if config else tempfile.mkdtemp(prefix="vantrel-e2e-config-")
        self.process = subprocess.Popen([program] + args, env=server.env(
            VANTREL_LOG_LAYOUT="1", XDG_CONFIG_HOME=config or self.own_config, **env),
            stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.window = int(wait_for("the main window", lambda: self.windows()[:1])[0])
        self.layout = wait_for("the layout of the main window", self.main_layout)
        self.focus(self.window)

    def main_layout(self):
        """The main window's controls as last logged (its blocks are those with the graph)."""
        blocks = [b for b in layouts(self.logged()) if "GraphWnd" in b]
        return blocks[-1] if blocks else None

    def xdotool(self, *args):
        p = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.server.env(), capture_output=True,
                           text=True, timeout=TIMEOUT)
        return p.stdout

    def windows(self):
        """Visible windows of this process whose title ends in "Vantrel" (the main window, named after
        its data, and the message boxes), the main window first."""
        # --all: both conditions (xdotool otherwise takes a window that meets either).
        found = self.xdotool("search", "--all", "--onlyvisible", "--pid", self.process.pid, "--name",
                             "Vantrel$").split()
        return sorted(found, key=lambda w: (int(w) != getattr(self, "window", None), int(w)))

    def title(self):
        return self.xdotool("getwindowname", self.window).strip()

    def run_tool(self, command):
        """Another X tool's output, on this program's display."""
        return subprocess.run(command, env=self.server.env(), capture_output=True, text=True,
                              timeout=TIMEOUT).stdout

    def running(self, seconds=0.5):
        """True when the program is still running after a moment to end, if it were to."""
        time.sleep(seconds)
        return self.process.poll() is None

    def window_titled(self, title):
        """The visible window of this process with that title (not the main window), or None."""
        found = self.xdotool("search", "--all", "--onlyvisible", "--pid", self.process.pid, "--name",
                             f"^{title}$").split()
        found = [int(w) for w in found if int(w) != self.window]
        return found[0] if found else None

    def last_layout(self):
        """The controls of the window that logged its layout last (a dialog just opened, say)."""
        blocks = layouts(self.logged())
        return blocks[-1] if blocks else {}

    def geometry(self, window):
        """Where the window's client area lies on the screen (xwininfo: xdotool counts a window manager's
        frame in), and its size."""
        info = self.run_tool(["xwininfo", "-id", str(window)])
        values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def device(self, rect):
        """A logged rectangle in the device's pixels."""
        x, y, w, h = rect
        s = self.scale
        return round(x * s), round(y * s), round((x + w) * s) - round(x * s), round((y + h) * s) - round(y * s)

    def rect(self, name):
        """A main-window control's rectangle within the window, in the device's pixels."""
        x, y, w, h = self.device(self.layout[str(name)])
        wx, wy, _, _ = self.geometry(self.window)
        return x - wx, y - wy, w, h

    def click(self, name, at_left=False, layout=None):
        """A real mouse click at the control's centre (or near its left edge: a check box's mark)."""
        x, y, w, h = self.device((layout or self.layout)[str(name)])
        px = x + min(8, w // 2) if at_left else x + w // 2
        self.xdotool("mousemove", px, y + h // 2, "click", "1")

    def type_into(self, name, text):
        self.click(name)
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", "10", "--", text)

    def logged(self):
        self.stderr.seek(0)
        return self.stderr.read().decode()

    def grab(self, name=None):
        _, _, w, h = self.geometry(self.window)
        image = self.server.xlib.grab(self.window, w, h)
        return image.crop(*self.rect(name)) if name else image

    def exit_status(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.own_config:
            shutil.rmtree(self.own_config, ignore_errors=True)


def expect_ended(app, how):
    """Waits for the program to end; it must end with status 0."""
    status = app.exit_status()
    if status != 0:
        raise Failure(f"{how} with status {status}")


def copy_text(app, clipboard):
    clipboard.write("-- before copy --")
    app.click(1011)
    return wait_for("the copied text", lambda: (lambda t: t if t != b"-- before copy --" else None)(
        clipboard.read())).decode()


def copy_graph(app, clipboard):
    clipboard.write("-- before copy --")
    app.click(1010)
    wait_for("a picture on the clipboard", lambda: "image/png" in clipboard.targets())
    # What a paste into another program gets, as PNG (its size) and as plain pixels (its content).
    return ximage.png_size(clipboard.read("image/png")), ximage.read_ppm(clipboard.read("image/ppm"))


def batch_fit(vantrel_fit, extra, stdin=None):
    p = subprocess.run([vantrel_fit] + extra, input=stdin, capture_output=True, text=True,
                       env=dict(os.environ, LC_ALL="C"), timeout=TIMEOUT)
    if p.returncode != 0:
        raise Failure(f"vantrel-fit {extra} gave status {p.returncode}: {p.stderr}")
    return p.stdout


def same_text(what, got, want):
    if got != want:
        got_lines, want_lines = got.splitlines(), want.splitlines()
        first = next((i for i, (a, b) in enumerate(zip(got_lines, want_lines)) if a != b),
                     min(len(got_lines), len(want_lines)))
        raise Failure(f"{what}: {len(got_lines)} lines against {len(want_lines)}; first difference at line "
                      f"{first + 1}: {got_lines[first:first + 1]} against {want_lines[first:first + 1]}")


# ---- The cases ---------------------------------------------------------------------------------------

FOUR_KINDS = [
    # name, radio to click, degree, robust iter, vantrel-fit options
    ("smooth, bisquare rounds", 1012, "1", "10", ["--mode", "smooth", "--degree", "1", "--robust", "10"]),
    ("smooth, iterated robust", 1012, "1", "-1", ["--mode", "smooth", "--degree", "1", "--robust", "-1"]),
    ("polynomial, plain least squares", 1013, "2", "0", ["--mode", "polynomial", "--degree", "2", "--robust", "0"]),
    ("polynomial, iterated robust", 1013, "2", "-1", ["--mode", "polynomial", "--degree", "2", "--robust", "-1"]),
]


def case_four_kinds(ctx):
    app, clipboard, sample = ctx["app"], ctx["clipboard"], ctx["sample"]
    points = batch_fit(ctx["fit"], [sample]).splitlines()
    unfitted = copy_text(app, clipboard)
    same_text("Copy text before any fit", unfitted, "".join("\t".join(l.split("\t")[:2]) + "\n" for l in points))
    for name, radio, degree, robust, options in FOUR_KINDS:
        app.click(radio, at_left=True)
        app.type_into(1002, degree)
        app.type_into(1015, robust)
        app.click(1004)
        got = copy_text(app, clipboard)
        same_text(f"Fit {name}", got, batch_fit(ctx["fit"], options + ["--half-window", "3", sample]))
        if name == "polynomial, iterated robust" and os.environ.get("VANTREL_SCREENSHOT"):
            ximage.write_png(app.grab(), os.environ["VANTREL_SCREENSHOT"])


def case_statistics_and_band(ctx):
    """Fit again (the last of the four kinds), the band box ticked by mouse draws the band and unticked
    takes it away; the Statistics box, selected and copied with the keyboard as a person does, reads as
    vantrel-fit --stats for the same fit."""
    app, clipboard, sample = ctx["app"], ctx["clipboard"], ctx["sample"]
    app.click(1004)
    before = app.grab("GraphWnd")
    red_before = before.shades(FIT_RED)
    app.click(1268, at_left=True)
    banded = changed("the graph to draw the band", lambda: app.grab("GraphWnd"), before)
    if banded.shades(FIT_RED) <= red_before:
        raise Failure(f"no more fit colour with the band: {banded.shades(FIT_RED)} pixels, "
                      f"{red_before} without")
    app.click(1268, at_left=True)
    wait_for("the graph as it was without the band", lambda: app.grab("GraphWnd").pixels == before.pixels)
    clipboard.write("-- before copy --")
    app.click(1017)
    app.xdotool("key", "ctrl+a")
    app.xdotool("key", "ctrl+c")
    shown = wait_for("the statistics on the clipboard", lambda: (lambda t: t if t != b"-- before copy --" else None)(
        clipboard.read())).decode()
    _, _, _, _, options = FOUR_KINDS[-1]
    want = batch_fit(ctx["fit"], options + ["--half-window", "3", "--stats", sample])
    # --stats opens with the coefficient table, which the window shows in the results box.
    summary = want[want.index("n: "):]
    same_text("the Statistics box", shown.rstrip("\n") + "\n", summary)
    if "R\u00b2: " not in shown or "F: " not in shown:
        raise Failure(f"the Statistics box lacks R\u00b2 or F: {shown!r}")


def case_copy_graph(ctx):
    app, clipboard = ctx["app"], ctx["clipboard"]
    png_size, picture = copy_graph(app, clipboard)
    _, _, w, h = app.rect("GraphWnd")
    for size in (png_size, (picture.width, picture.height)):
        if tuple(size) != (w, h):
            raise Failure(f"picture is {size[0]}x{size[1]}, the graph window {w}x{h}")
    for colour, what in ((DATA_BLUE, "data"), (FIT_RED, "fit")):
        if picture.shades(colour) < 20:
            raise Failure(f"the {what} colour {colour} is (almost) missing from the picture")
    if picture.pixel(0, 0) != (0, 0, 0) or picture.pixel(w - 1, h - 1) != (0, 0, 0):
        raise Failure("the picture has no black border")
    # The picture is the window as drawn: compare it with the screen, pixel by pixel.
    screen = app.grab("GraphWnd")
    differing = sum(a != b for ra, rb in zip(picture.pixels, screen.pixels) for a, b in zip(ra, rb))
    if differing > w * h // 100:
        raise Failure(f"{differing} of {w * h} pixels differ between the copied picture and the screen")


def changed(what, grab, before):
    """Waits until grab() differs from before; returns the new picture."""
    return wait_for(what, lambda: (lambda now: now if now.pixels != before.pixels else None)(grab()))


CHECK_BOXES = [
    # id, what it is, whether the graph changes when it is clicked (unticking AutoScl keeps the limits)
    (1263, "grid", True),
    (1264, "data line", True),
    (1267, "fit line", True),
    (1374, "AutoScl X", False),
    (1375, "AutoScl Y", False),
]

SYMBOL_BOXES = [  # id, what it is, a new value, the start value
    (1261, "data symbol type", "3", "1"), (1262, "data symbol size", "6", "3"),
    (1265, "fit symbol type", "2", "0"), (1266, "fit symbol size", "7", "3")]


def case_mouse_reaches_controls(ctx):
    """Every check box and symbol box answers a real click at its centre, as a person uses them."""
    app = ctx["app"]
    for control, what, redraws in CHECK_BOXES:
        for round_trip in ("untick", "tick again"):
            box_before, graph_before = app.grab(control), app.grab("GraphWnd")
            app.click(control)
            changed(f"the {what} check box to {round_trip} on a click", lambda: app.grab(control), box_before)
            if redraws:
                changed(f"the graph to change with {what} ({round_trip})", lambda: app.grab("GraphWnd"),
                        graph_before)
    # Each new value changes the picture (the fit's size shows once its type has a symbol); put back in
    # reverse order, the old values give the old picture.
    start = app.grab("GraphWnd")
    for control, what, value, _ in SYMBOL_BOXES:
        before = app.grab("GraphWnd")
        app.type_into(control, value)
        app.xdotool("key", "Tab")
        changed(f"the graph to follow the {what} typed after a click", lambda: app.grab("GraphWnd"), before)
    for control, what, _, old in reversed(SYMBOL_BOXES):
        app.type_into(control, old)
        app.xdotool("key", "Tab")
    wait_for("the graph back as it was with the old symbols", lambda: app.grab("GraphWnd").pixels == start.pixels)


def centre_colour(picture):
    return picture.pixel(picture.width // 2, picture.height // 2)


def open_chooser(app, swatch, wanted):
    """Clicks a swatch of the main window; the chooser's window and layout (once it holds `wanted`)."""
    app.click(swatch)
    chooser = wait_for("the colour chooser", lambda: app.window_titled("Choose colour"))
    layout = wait_for("the chooser's layout", lambda: (lambda l: l if str(wanted) in l else None)(app.last_layout()))
    return chooser, layout


def case_colour_chooser(ctx):
    """The chooser by mouse: a fixed swatch makes the data red; "New" opens the system colour dialog at
    that red, and OK there (Enter) applies its colour at once, closing the chooser; the next chooser
    shows it as its custom colour; a fixed swatch makes the data blue again."""
    app = ctx["app"]
    swatch_before = app.grab(1008)
    _, layout = open_chooser(app, 1008, 1198)
    app.click(1198, layout=layout)
    wait_for("the data swatch red", lambda: centre_colour(app.grab(1008)) == FIT_RED)

    chooser, layout = open_chooser(app, 1008, 1668)
    app.click(1668, layout=layout)
    system = wait_for("the system colour dialog", lambda: app.window_titled("Select Colou?r"))
    wait_for("the system colour dialog to take the keyboard",
             lambda: app.focus(system) or app.xdotool("getwindowfocus").strip() == str(system))
    time.sleep(0.5)  # the dialog reads its first keys only once it has taken the focus itself
    app.xdotool("key", "Return")
    wait_for("the system colour dialog to close", lambda: app.window_titled("Select Colou?r") is None)
    wait_for("the chooser to close with the colour picked", lambda: app.window_titled("Choose colour") is None)
    time.sleep(0.3)
    if centre_colour(app.grab(1008)) != FIT_RED:
        raise Failure(f"the colour dialog did not open at the swatch's red: the data swatch shows "
                      f"{centre_colour(app.grab(1008))}")

    chooser, layout = open_chooser(app, 1008, 1222)
    cx, cy, _, _ = app.geometry(chooser)
    x, y, w, h = layout["1222"]
    custom = app.server.xlib.grab(chooser, *app.geometry(chooser)[2:]).crop(x - cx, y - cy, w, h)
    if centre_colour(custom) != FIT_RED:
        raise Failure(f"the custom swatch shows {centre_colour(custom)}, not the red picked with New")
    app.click(1200, layout=layout)
    wait_for("the data swatch blue again", lambda: app.grab(1008).pixels == swatch_before.pixels)
    wait_for("the data drawn in blue again", lambda: app.grab("GraphWnd").shades(DATA_BLUE) >= 20)


def close_message(app, message):
    """Waits for the one message box with that text, then closes it with Enter."""
    windows = wait_for("the message box", lambda: (lambda ws: ws if len(ws) == 2 else None)(app.windows()))
    wait_for(f"the message {message!r} on standard error", lambda: message in app.logged())
    if app.logged().count(message) != 1:
        raise Failure(f"the message {message!r} came {app.logged().count(message)} times")
    app.focus(windows[1])
    app.xdotool("key", "Return")
    wait_for("the message box to close", lambda: len(app.windows()) == 1)
    app.focus(app.window)


def save_graph(app, path, svg_filter=False):
    """Save graph through the real save dialog: the SVG filter picked in its list when asked for, the
    file name typed, Enter."""
    app.click(1016)
    dialog = wait_for("the save dialog", lambda: app.window_titled("Save graph"))
    layout = wait_for("the save dialog's layout",
                      lambda: (lambda l: l if "FileType" in l else None)(app.last_layout()))
    if svg_filter:
        pick_in_combo(app, layout, "FileType", 1, 3)
    wait_for("the save dialog to take the keyboard",
             lambda: app.focus(dialog) or app.xdotool("getwindowfocus").strip() == str(dialog))
    app.click("FileName", layout=layout)
    time.sleep(0.5)  # the dialog reads its first keys only once it has taken the focus itself
    app.xdotool("key", "ctrl+a")
    app.xdotool("type", "--delay", "10", "--", path)
    app.xdotool("key", "Return")
    wait_for("the save dialog to close", lambda: app.window_titled("Save graph") is None)
    app.focus(app.window)
    written = path + ".svg" if svg_filter and "." not in os.path.basename(path) else path
    with open(wait_for(f"{written} written",
                       lambda: written if os.path.exists(written) and os.path.getsize(written) else None), "rb") as f:
        return f.read()


def case_zoom_pan_save(ctx):
    """The wheel zooms and unticks AutoScl, a drag pans, a double-click scales automatically again (the
    same picture as before); Save graph writes the picture as PNG and as SVG."""
    app = ctx["app"]
    x, y, w, h = app.layout["GraphWnd"]
    cx, cy = x + w // 2, y + h // 2
    start, auto_x = app.grab("GraphWnd"), app.grab(1374)
    app.xdotool("mousemove", cx, cy, "click", "4")
    zoomed = changed("the graph to zoom in", lambda: app.grab("GraphWnd"), start)
    changed("AutoScl X to untick", lambda: app.grab(1374), auto_x)
    app.xdotool("mousemove", cx, cy, "mousedown", "1")
    app.xdotool("mousemove", cx + 30, cy + 10)
    app.xdotool("mousemove", cx + 60, cy + 20)
    app.xdotool("mouseup", "1")
    changed("the graph to pan", lambda: app.grab("GraphWnd"), zoomed)
    app.xdotool("mousemove", cx, cy, "click", "--repeat", "2", "--delay", "80", "1")
    wait_for("the automatic limits again", lambda: app.grab("GraphWnd").pixels == start.pixels)
    wait_for("AutoScl X ticked again", lambda: app.grab(1374).pixels == auto_x.pixels)

    folder = tempfile.mkdtemp(prefix="vantrel-e2e-")
    try:
        png = save_graph(app, os.path.join(folder, "graph.png"))
        if tuple(ximage.png_size(png)) != (w, h):
            raise Failure(f"the saved PNG is {ximage.png_size(png)}, the graph window {w}x{h}")
        svg = save_graph(app, os.path.join(folder, "graph.svg")).decode()
        import xml.etree.ElementTree as ElementTree
        root = ElementTree.fromstring(svg)
        if root.get("viewBox") != f"0 0 {w} {h}":
            raise Failure(f"the SVG's viewBox is {root.get('viewBox')!r}, not the graph's 0 0 {w} {h}")
        texts = ["".join(t.itertext()).strip() for t in root.iter("{http://www.w3.org/2000/svg}text")]
        if "20" not in texts or "x" not in texts:
            raise Failure(f"the SVG lacks the axis numbers or titles as text: {texts}")
        # The SVG filter picked in the dialog's list and a bare name: an SVG named after the filter.
        bare = save_graph(app, os.path.join(folder, "g4"), svg_filter=True)
        if ElementTree.fromstring(bare.decode()).tag != "{http://www.w3.org/2000/svg}svg":
            raise Failure("g4 with the SVG filter was not written as an SVG")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def case_validation(ctx):
    app, clipboard = ctx["app"], ctx["clipboard"]
    before_text = copy_text(app, clipboard)
    before = app.grab("GraphWnd").pixels
    app.type_into(1002, "7")
    app.click(1004)
    close_message(app, "Please enter an integer between 0 and 6.")
    # The box covered part of the window: wait for the repaint, which must bring back the same graph.
    wait_for("the graph as it was before the refused Fit", lambda: app.grab("GraphWnd").pixels == before)
    # The refused 7 was never stored: "Degree" shows 2 again, so leaving it changes nothing and the fit
    # stays; Fit again gives the same.
    app.type_into(1002, "2")
    app.xdotool("key", "Tab")
    same_text("Copy text after the refused Fit", copy_text(app, clipboard), before_text)
    app.click(1004)
    same_text("Fit again", copy_text(app, clipboard), before_text)


def case_refused_limit(ctx):
    """AutoScl Y unticked by mouse, a Y min above Y max is refused and changes nothing; the next valid
    value is judged against the stored limits and taken."""
    app = ctx["app"]

    def plot():  # the graph without its limit boxes, whose text the refusal selects
        x, y, w, h = app.rect("GraphWnd")
        return app.grab().crop(x + 70, y, w - 70, h - 60)

    start = plot()
    app.click(1375)
    # The sample and its fit scale Y from -5 to 20.
    app.type_into(102, "25")
    app.xdotool("key", "Tab")
    close_message(app, "Please enter a number between -1.79769313486232e+308 and 20.")
    wait_for("the graph as it was before the refused limit", lambda: plot().pixels == start.pixels)
    # The focus is back on Y min, its stored value selected: typing replaces it.
    app.xdotool("type", "--delay", "10", "5")
    app.xdotool("key", "Tab")
    changed("the graph to take Y min 5", plot, start)
    if "Please enter a number between" in app.logged().split("and 20.", 1)[1]:
        raise Failure("the valid Y min was refused")
    app.click(1375)  # Y follows the data again
    wait_for("the graph scaled to the data again", lambda: plot().pixels == start.pixels)


def case_paste(ctx):
    app, clipboard = ctx["app"], ctx["clipboard"]
    text = "time\tlevel\n\n0 1.1\n1 3.1\n2 4.9\n3 7.2\n4 8.8\n5 30.3\n6 13.1\n"
    items_before = app.grab(1005).pixels  # 45 points of the sample
    # Refused text first: the message, and the 45 points, the fit and the graph stay as they were.
    graph_before = app.grab("GraphWnd").pixels
    shown_before = copy_text(app, clipboard)
    clipboard.write("0 1\n1 2\n2 3\nfoo bar\n")
    app.click(1001)
    close_message(app, "Line 4: column 1 is not a number.")
    wait_for("the graph as it was before the refused paste", lambda: app.grab("GraphWnd").pixels == graph_before)
    if app.grab(1005).pixels != items_before:
        raise Failure('"Items: " changed with a refused paste')
    same_text("Copy text after a refused paste", copy_text(app, clipboard), shown_before)
    # Timestamps keep every digit, as they do in a file.
    stamps = "".join(f"{1700000000 + 10 * i}\t{i % 7}.25\n" for i in range(50))
    clipboard.write(stamps)
    app.click(1001)
    same_text("Copy text after pasting 50 timestamps", copy_text(app, clipboard),
              "".join(f"{1700000000 + 10 * i}.000000\t{i % 7}.250000\n" for i in range(50)))
    if app.title() != "Pasted points - Vantrel":
        raise Failure(f"the title after a paste is {app.title()!r}")
    clipboard.write(text)
    app.click(1001)
    pairs = [float(t) for t in text.split()[2:]]
    want = "".join(f"{pairs[i]:f}\t{pairs[i + 1]:f}\n" for i in range(0, len(pairs), 2))
    got = copy_text(app, clipboard)
    same_text("Copy text after Paste (7 items, no fit)", got, want)
    # "Items: " as drawn must read as it does for a file of the same 7 points in another window. That
    # window opens on top of this one (no window manager places it), so this one is read first.
    items_after = wait_for('"Items: " to change with the paste',
                           lambda: (lambda px: px if px != items_before else None)(app.grab(1005).pixels))
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as same_points:
        same_points.write(want)
        same_points.flush()
        reference = Vantrel(ctx["server"], ctx["vantrel"], [same_points.name])
        try:
            wait_for('"Items: " to read as in a window with a file of the same 7 points',
                     lambda: reference.grab(1005).pixels == items_after)
        finally:
            reference.stop()
    app.focus(app.window)
    app.click(1004)
    same_text("Fit after Paste", copy_text(app, clipboard),
              batch_fit(ctx["fit"], ["--paste", "--mode", "polynomial", "--degree", "2", "--robust", "-1"],
                        stdin=text))


def case_close_box(ctx):
    """The close box, after the paste before it: Yes to the question ends the program."""
    app = ctx["app"]
    ctx["server"].xlib.request_close(app.window)
    question = wait_for("the question before losing the pasted points",
                        lambda: (lambda ws: ws if len(ws) == 2 else None)(app.windows()))
    wait_for("the question's text on standard error", lambda: strings_quit in app.logged())
    app.focus(question[1])
    time.sleep(0.3)
    app.xdotool("key", "y")
    expect_ended(app, "closing with the close box ended")


def case_decimal_comma(ctx):
    server, sample = ctx["server"], ctx["sample"]
    app = Vantrel(server, ctx["vantrel"], [sample], LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    try:
        clipboard = Clipboard(server)
        app.click(1004)
        got = copy_text(app, clipboard)
        clipboard.stop()
        if "," in got:
            raise Failure("decimal commas in the copied text")
        same_text("Copy text under de_DE.UTF-8", got, batch_fit(ctx["fit"], [sample]))
        # OK checks the boxes and ends the program, with status 0.
        app.click(1)
        expect_ended(app, "OK ended the program")
    finally:
        app.stop()


def case_desktop_entry(ctx):
    """Starts the program the way a desktop does from the entry's Exec line, with a file handed over."""
    with open(ctx["desktop_entry"]) as f:
        exec_line = next(line.split("=", 1)[1].strip() for line in f if line.startswith("Exec="))
    argv = [ctx["sample"] if word == "%f" else word for word in shlex.split(exec_line)]
    if argv[0] != "vantrel":
        raise Failure(f"the entry starts {argv[0]!r}, not the installed program")
    path = os.path.dirname(os.path.abspath(ctx["vantrel"])) + os.pathsep + os.environ.get("PATH", "")
    app = Vantrel(ctx["server"], shutil.which("vantrel", path=path), argv[1:])
    try:
        clipboard = Clipboard(ctx["server"])
        points = "".join("\t".join(line.split("\t")[:2]) + "\n"
                         for line in batch_fit(ctx["fit"], [ctx["sample"]]).splitlines())
        same_text("the file handed over by the entry", copy_text(app, clipboard), points)
        clipboard.stop()
        app.click(2)  # Cancel
        expect_ended(app, "Cancel ended the program")
    finally:
        app.stop()


def case_escape_without_file(ctx):
    """Esc with nothing open keeps the window; the close box ends the program."""
    app = Vantrel(ctx["server"], ctx["vantrel"], [])
    try:
        if app.title() != "Vantrel":
            raise Failure(f"the title without data is {app.title()!r}")
        app.xdotool("key", "Escape")
        app.xdotool("key", "Escape")
        if not app.running():
            raise Failure("Esc ended the program")
        ctx["server"].xlib.request_close(app.window)
        expect_ended(app, "the close box ended the program")
    finally:
        app.stop()


def case_enter_in_every_box(ctx):
    """Enter in each edit box keeps the program running: in a display or axis-limit box it restyles the
    graph and draws no fit, in Degree, Half-window and Robust iter it draws the fit; Esc with nothing
    open changes nothing. Ctrl+Q ends the program."""
    app = Vantrel(ctx["server"], ctx["vantrel"], [ctx["sample"]])
    try:
        if app.title() != "outliers - Vantrel":
            raise Failure(f"the title after loading outliers.txt is {app.title()!r}")
        app.click(1375)  # AutoScl Y off: the Y limits take typed values

        def enter(control, value, fits, redraws=True):
            before = app.grab("GraphWnd")
            app.type_into(control, value)
            app.xdotool("key", "Return")
            if fits:
                wait_for(f"the fit drawn after {value} and Enter in box {control}",
                         lambda: app.grab("GraphWnd").shades(FIT_RED) >= 20 and
                         app.grab("GraphWnd").pixels != before.pixels)
            elif redraws:
                changed(f"the graph to follow {value} and Enter in box {control}", lambda: app.grab("GraphWnd"), before)
            if not app.running():
                raise Failure(f"Enter in box {control} ended the program")
            if not fits and app.grab("GraphWnd").shades(FIT_RED) > red_before:
                raise Failure(f"Enter in box {control} drew a fit")

        red_before = 0
        for control, value in ((1261, "2"), (1262, "5"), (102, "-8"), (101, "25")):
            enter(control, value, False)
        for control, value in ((1265, "2"), (1266, "6")):  # the fit's symbols: no fit to restyle yet
            enter(control, value, False, redraws=False)
        app.xdotool("key", "Escape")
        if not app.running():
            raise Failure("Esc ended the program")
        for control, value in ((1003, "4"), (1002, "2"), (1015, "0")):
            enter(control, value, True)
        red_before = app.grab("GraphWnd").shades(FIT_RED)
        enter(1266, "2", False)  # the fit's symbols restyled, the same fit
        app.xdotool("key", "Escape")
        if not app.running():
            raise Failure("Esc with a fit shown ended the program")
        app.xdotool("key", "ctrl+q")
        expect_ended(app, "Ctrl+Q ended the program")
    finally:
        app.stop()


def case_quit_after_paste(ctx):
    """Pasted points that were never saved: ending the program asks first. Enter (No, the default) and
    Esc keep the window and the points; Y (Yes) ends the program."""
    server = ctx["server"]
    app = Vantrel(server, ctx["vantrel"], [], VANTREL_LOG_MESSAGES="1")
    clipboard = Clipboard(server)
    try:
        clipboard.write("0 1\n1 3\n2 2\n3 5\n")
        app.click(1001)
        wait_for("the title of pasted points", lambda: app.title() == "Pasted points - Vantrel")

        def ask(end, answer):
            asked = app.logged().count(strings_quit)
            end()
            wait_for("the question", lambda: app.logged().count(strings_quit) == asked + 1)
            question = wait_for("the question's window", lambda: (lambda ws: ws if len(ws) == 2 else None)(app.windows()))
            app.focus(question[1])
            time.sleep(0.3)
            app.xdotool("key", answer)

        for end, how in ((lambda: app.click(2), "Cancel"), (lambda: server.xlib.request_close(app.window), "close box")):
            for answer in ("Return", "Escape"):
                ask(end, answer)
                wait_for("the question to close", lambda: len(app.windows()) == 1)
                if not app.running():
                    raise Failure(f"{answer} on the question after {how} ended the program")
                app.focus(app.window)
        ask(lambda: app.xdotool("key", "ctrl+q"), "y")
        expect_ended(app, "Yes on the question ended the program")
    finally:
        clipboard.stop()
        app.stop()


strings_quit = "The pasted points have not been saved and exist nowhere else. Quit and lose them?"


SCREEN = (0, 0, 1400, 900)


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def frame(app):
    """The main window with the window manager's frame, in the device's pixels."""
    x, y, w, h = app.geometry(app.window)
    extents = app.run_tool(["xprop", "-id", str(app.window), "_NET_FRAME_EXTENTS"]).split("=")[-1]
    left, right, top, bottom = (int(v) for v in extents.split(","))
    return x - left, y - top, w + left + right, h + top + bottom


def scroll_into_column(app, name):
    """Turns the wheel over the column's scroll bar until the control lies in the column's view; its
    rectangle then (logical pixels)."""
    for _ in range(80):
        layout = app.main_layout()
        if inside(layout[name], layout["Column"]):
            return layout[name]
        cx, cy, cw, ch = app.device(layout["Column"])
        down = layout[name][1] > layout["Column"][1]
        before = layout["ColumnContent"]
        app.xdotool("mousemove", cx + cw - 4, cy + ch // 2, "click", "5" if down else "4")
        try:
            wait_for("the column to scroll", lambda: app.main_layout()["ColumnContent"] != before, timeout=2)
        except Failure:
            break
    raise Failure(f"control {name} does not come into the column's view (QT_SCALE_FACTOR {app.scale})")


def reach_every_control(app):
    """Every control of the main window lies on the screen, those of the left column once scrolled into
    the column's view."""
    layout = wait_for("the layout with the column", lambda: (lambda l: l if l and "Column" in l else None)(
        app.main_layout()))
    content = layout["ColumnContent"]
    for name, rect in layout.items():
        if name in ("Column", "ColumnContent"):
            continue
        # OK, Cancel and Help stay at the window's foot, under the column (and the scrolled content).
        if inside(rect, content) and name not in ("1", "2", "57670"):
            rect = scroll_into_column(app, name)
        if not inside(app.device(rect), SCREEN):
            raise Failure(f"control {name} at {app.device(rect)} lies off the 1400x900 screen "
                          f"(QT_SCALE_FACTOR {app.scale})")


def case_screen_fit(ctx):
    """With a window manager on the 1400x900 screen, at QT_SCALE_FACTOR 1.25 and 2: the window opens
    with its frame on the screen, and every control lies on it, those of the left column once the
    wheel has scrolled them into view; Fit, scrolled to and clicked, draws the fit. At scale 1 the
    window can be made 800 x 560 with every control in reach, and enlarged it gives the results and
    Statistics boxes the extra height and the graph the extra width."""
    server = XServer(window_manager=True)
    try:
        for scale in ("1.25", "2"):
            app = Vantrel(server, ctx["vantrel"], [ctx["sample"]], QT_SCALE_FACTOR=scale)
            try:
                wait_for(f"the window's frame on the screen at scale {scale}", lambda: inside(frame(app), SCREEN))
                reach_every_control(app)
                scroll_into_column(app, "1004")
                app.layout = app.main_layout()
                app.click(1004)
                wait_for(f"the fit drawn at scale {scale}",
                         lambda: app.grab("GraphWnd").shades(FIT_RED) >= 20)
            finally:
                app.stop()
        app = Vantrel(server, ctx["vantrel"], [ctx["sample"]])
        try:
            wait_for("the window's frame on the screen", lambda: inside(frame(app), SCREEN))
            app.xdotool("windowsize", app.window, 800, 560)
            wait_for("the window at 800 x 560", lambda: app.geometry(app.window)[2:] == (800, 560))
            # Laid out for that size: the graph ends 10 pixels inside the window's right edge.
            wx = app.geometry(app.window)[0]
            small = wait_for("the layout at 800 x 560", lambda: (lambda l: l if l and sum(l["GraphWnd"][0:3:2]) ==
                             wx + 790 else None)(app.main_layout()))
            reach_every_control(app)
            app.xdotool("windowmove", app.window, 0, 0)
            app.xdotool("windowsize", app.window, 1380, 860)
            large = wait_for("the layout of the enlarged window", lambda: (lambda l: l if l and l["GraphWnd"][2] >
                             small["GraphWnd"][2] + 400 else None)(app.main_layout()))
            growth = [large[box][3] - small[box][3] for box in ("1014", "1017")]
            if min(growth) < 40 or max(growth) - min(growth) > 1:
                raise Failure(f"the results and Statistics boxes grew by {growth} pixels with the window")
        finally:
            app.stop()
    finally:
        server.stop()


def case_settings_kept(ctx):
    """With a window manager: Polynomial, Degree 2, Robust iter 0, the band, red data and a smaller
    window, then OK; the next run opens at that place and size with red data, and its Fit is that
    polynomial fit. --default-settings starts with the defaults, and so does a damaged settings file."""
    server = XServer(window_manager=True)
    config = tempfile.mkdtemp(prefix="vantrel-e2e-config-")
    sample = ctx["sample"]
    clipboard = Clipboard(server)
    app = None
    try:
        app = Vantrel(server, ctx["vantrel"], [sample], config=config)
        wait_for("the window's frame on the screen", lambda: inside(frame(app), SCREEN))
        app.click(1013, at_left=True)
        app.type_into(1002, "2")
        app.type_into(1015, "0")
        app.xdotool("key", "Tab")
        app.click(1268, at_left=True)
        _, layout = open_chooser(app, 1008, 1198)
        app.click(1198, layout=layout)
        wait_for("the data swatch red", lambda: centre_colour(app.grab(1008)) == FIT_RED)
        # Narrower, and tall enough for the whole column (the buttons clicked below stay in its view).
        app.xdotool("windowsize", app.window, 1000, 790)
        wait_for("the window at 1000 x 790", lambda: app.geometry(app.window)[2:] == (1000, 790))
        left = app.geometry(app.window)
        app.layout = wait_for("the layout at 1000 x 790", lambda: (lambda l: l if l and l["GraphWnd"] !=
                              app.layout["GraphWnd"] else None)(app.main_layout()))
        app.click(1)  # OK
        expect_ended(app, "OK ended the program")
        if not os.path.isfile(os.path.join(config, "vantrel", "vantrel.conf")):
            raise Failure(f"no settings file in {config}/vantrel after OK")

        app = Vantrel(server, ctx["vantrel"], [sample], config=config)
        wait_for(f"the window where it was left, {left}", lambda: app.geometry(app.window) == left)
        wait_for("the data swatch red again", lambda: centre_colour(app.grab(1008)) == FIT_RED)
        wait_for("the points drawn in red", lambda: app.grab("GraphWnd").shades(FIT_RED) >= 20)
        app.click(1004)
        same_text("Fit with the kept settings", copy_text(app, clipboard),
                  batch_fit(ctx["fit"], ["--mode", "polynomial", "--degree", "2", "--robust", "0", sample]))
        app.click(2)  # Cancel keeps them too
        expect_ended(app, "Cancel ended the program")

        default_fit = batch_fit(ctx["fit"], [sample])
        with open(os.path.join(config, "vantrel", "vantrel.conf"), "rb") as f:
            kept = f.read()
        for how, args in (("--default-settings", ["--default-settings", sample]), ("a damaged file", [sample])):
            if how == "a damaged file":
                with open(os.path.join(config, "vantrel", "vantrel.conf"), "wb") as f:
                    f.write(b"\x00\xff[General\nfit/degree=@Variant(\x00\x00\x00\x7f)\nfit/mode=9\n" +
                            bytes(range(256)) * 40)
            app = Vantrel(server, ctx["vantrel"], args, config=config)
            wait_for(f"the points drawn in blue with {how}",
                     lambda: app.grab("GraphWnd").shades(DATA_BLUE) >= 20)
            app.click(1004)
            same_text(f"Fit with {how}", copy_text(app, clipboard), default_fit)
            app.xdotool("key", "ctrl+q")
            expect_ended(app, f"Ctrl+Q with {how} ended the program")
            with open(os.path.join(config, "vantrel", "vantrel.conf"), "rb") as f:
                if f.read() == kept:
                    raise Failure(f"the settings kept after a run with {how} are still those of the run before")
    finally:
        clipboard.stop()
        if app is not None:
            app.stop()
        shutil.rmtree(config, ignore_errors=True)
        server.stop()


def pick_in_combo(app, layout, control, index, count):
    """Opens a combo box with a real click and clicks its item `index` of `count` in the list that drops
    down (the list's window lies over the box, as wide as it; the items share its height evenly)."""
    x, _, w, _ = layout[str(control)]
    app.click(control, layout=layout)

    def popup():
        for window in app.xdotool("search", "--all", "--onlyvisible", "--pid", app.process.pid, "--name", "").split():
            px, py, pw, ph = app.geometry(window)
            if (px, pw) == (x, w) and ph > 0:
                return px, py, pw, ph
        return None

    px, py, pw, ph = wait_for(f"the list of combo box {control}", popup)
    app.xdotool("mousemove", px + pw // 2, py + ph * (2 * index + 1) // (2 * count), "click", "1")
    wait_for(f"the list of combo box {control} to close", lambda: popup() is None)


def case_columns_by_mouse(ctx):
    """A pasted table of three columns: the column dialog opens, X and Y are picked with the mouse from
    its lists, OK by mouse; the window then holds and fits the chosen columns as vantrel-fit --columns."""
    server = ctx["server"]
    text = "t\tx\ty\n" + "".join(f"{i}\t{0.5 * i}\t{(i - 4) ** 2 + (9 if i == 6 else 0)}\n" for i in range(12))
    app = Vantrel(server, ctx["vantrel"], [])
    clipboard = Clipboard(server)
    try:
        clipboard.write(text)
        app.click(1001)
        wait_for("the column dialog", lambda: app.window_titled("Columns"))
        layout = wait_for("the column dialog's layout",
                          lambda: (lambda l: l if "1700" in l and "1701" in l else None)(app.last_layout()))
        pick_in_combo(app, layout, 1700, 1, 3)  # X: "x"
        pick_in_combo(app, layout, 1701, 2, 3)  # Y: "y"
        app.click(1, layout=layout)
        wait_for("the column dialog to close", lambda: app.window_titled("Columns") is None)
        app.focus(app.window)
        app.click(1004)
        same_text("Fit of the columns picked by mouse", copy_text(app, clipboard),
                  batch_fit(ctx["fit"], ["--paste", "--columns", "2,3"], stdin=text))
    finally:
        clipboard.stop()
        app.stop()


MILLION = 1000000


def case_hostile_data(ctx):
    """Y past 2^53 (5e15 and 5e15+1, whose ticks once looped forever) under a header with a control
    character: the window draws the points and still answers a click; Save graph writes an SVG that
    parses, its title without the control character."""
    folder = tempfile.mkdtemp(prefix="vantrel-e2e-")
    app = None
    try:
        path = os.path.join(folder, "hostile.txt")
        with open(path, "w") as f:
            f.write("a\x01b volt\n0 5000000000000000\n1 5000000000000001\n2 5000000000000000\n3 5000000000000001\n")
        app = Vantrel(ctx["server"], ctx["vantrel"], [path])
        drawn = wait_for("the points drawn", lambda: (lambda g: g if g.shades(DATA_BLUE) >= 4 else None)(
            app.grab("GraphWnd")))
        app.click(1263)
        changed("the graph to repaint as the grid box is clicked", lambda: app.grab("GraphWnd"), drawn)
        svg = save_graph(app, os.path.join(folder, "hostile.svg")).decode()
        import xml.etree.ElementTree as ElementTree
        root = ElementTree.fromstring(svg)
        texts = ["".join(t.itertext()).strip() for t in root.iter("{http://www.w3.org/2000/svg}text")]
        if "ab" not in texts or "volt" not in texts:
            raise Failure(f"the SVG lacks the titles without their control character: {texts}")
    finally:
        if app is not None:
            app.stop()
        shutil.rmtree(folder, ignore_errors=True)


def case_million_points(ctx):
    """A file of a million points in the window: loaded, smoothed (h 50, 3 rounds), the curve drawn, and
    the window still answering a click (the grid box repaints the graph)."""
    folder = tempfile.mkdtemp(prefix="vantrel-e2e-")
    app = None
    try:
        path = os.path.join(folder, "million.txt")
        with open(path, "w") as f:
            # A slow wave with some scatter, in whole numbers to keep the file small.
            f.writelines(f"{i} {(i // 1000) % 200 + (i * 7919) % 41}\n" for i in range(MILLION))
        app = Vantrel(ctx["server"], ctx["vantrel"], [path])
        wait_for("a million items", lambda: app.grab("GraphWnd").shades(DATA_BLUE) >= 1000, timeout=60)
        app.click(1012, at_left=True)
        app.type_into(1002, "1")
        app.type_into(1003, "50")
        app.type_into(1015, "3")
        app.click(1004)
        fitted = wait_for("the fitted curve", lambda: (lambda g: g if g.shades(FIT_RED) >= 500 else None)(
            app.grab("GraphWnd")), timeout=120)
        if os.environ.get("VANTREL_SCREENSHOT_MILLION"):
            ximage.write_png(app.grab(), os.environ["VANTREL_SCREENSHOT_MILLION"])
        for round_trip in ("untick", "tick again"):
            before = app.grab("GraphWnd")
            app.click(1263)
            changed(f"the graph to repaint as the grid box is clicked ({round_trip})", lambda: app.grab("GraphWnd"),
                    before)
        wait_for("the graph as it was with the grid", lambda: app.grab("GraphWnd").pixels == fitted.pixels)
    finally:
        if app is not None:
            app.stop()
        shutil.rmtree(folder, ignore_errors=True)


def case_long_fit(ctx):
    """9,999 points at Half-window 4999, Robust iter 10: the progress window appears, Esc stops the fit and
    the main window stays with no curve; Fit again, the main window follows a resize under the progress
    window, and the fit runs to the end and draws the curve."""
    folder = tempfile.mkdtemp(prefix="vantrel-e2e-")
    app = None
    try:
        path = os.path.join(folder, "wave.txt")
        with open(path, "w") as f:
            f.writelines(f"{i} {(i // 100) % 50 + (i * 7919) % 23}\n" for i in range(9999))
        app = Vantrel(ctx["server"], ctx["vantrel"], [path])
        app.click(1012, at_left=True)
        app.type_into(1003, "4999")
        app.type_into(1015, "10")
        app.xdotool("key", "Tab")
        time.sleep(0.5)
        before = app.grab("GraphWnd")
        app.click(1004)
        wait_for("the progress window", lambda: app.window_titled("Fitting"))
        wait_for("the progress window's bar and Cancel",
                 lambda: (lambda l: l if "1100" in l and "2" in l else None)(app.last_layout()))
        app.xdotool("key", "Escape")
        wait_for("the progress window to close on Esc", lambda: app.window_titled("Fitting") is None)
        if app.process.poll() is not None:
            raise Failure(f"Esc during the fit ended the program (status {app.process.returncode})")
        time.sleep(0.5)
        if app.grab("GraphWnd").pixels != before.pixels:
            raise Failure("the graph changed although the fit was stopped")

        app.focus(app.window)
        app.click(1004)
        wait_for("the progress window again", lambda: app.window_titled("Fitting"))
        x, y, w, h = app.geometry(app.window)
        graph_width = app.layout["GraphWnd"][2]
        app.xdotool("windowsize", app.window, w - 120, h)  # (wider would leave the screen)
        wait_for("the graph to follow the resize under the progress window",
                 lambda: (lambda l: l if l and l["GraphWnd"][2] == graph_width - 120 else None)(app.main_layout()))
        if app.window_titled("Fitting") is None:
            raise Failure("the fit ended before the resize could be seen under the progress window")
        app.layout = app.main_layout()
        wait_for("the fit to end", lambda: app.window_titled("Fitting") is None, timeout=120)
        wait_for("the fitted curve", lambda: app.grab("GraphWnd").shades(FIT_RED) >= 200)
    finally:
        if app is not None:
            app.stop()
        shutil.rmtree(folder, ignore_errors=True)


def run_case(name, case, ctx):
    started = time.monotonic()
    try:
        case(ctx)
    except Failure as failure:
        print(f"FAIL {name}: {failure}")
        # What the window looked like, for whoever reads the failure (in the test's working folder).
        try:
            if ctx["app"].process.poll() is not None:
                raise Failure("window gone")
            picture = os.path.abspath("e2e-failure-" + "".join(c if c.isalnum() else "-" for c in name) + ".png")
            ximage.write_png(ctx["app"].grab(), picture)
            print(f"     window saved as {picture}")
        except Exception:  # the window may be gone by now
            pass
        return False
    print(f"ok   {name} ({time.monotonic() - started:.1f} s)")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vantrel", required=True)
    parser.add_argument("--vantrel-fit", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--desktop-entry", required=True)
    args = parser.parse_args()
    sample = os.path.join(args.examples, "outliers.txt")

    server = XServer()
    failures = 0
    try:
        ctx = {"server": server, "vantrel": args.vantrel, "fit": args.vantrel_fit, "sample": sample,
               "desktop_entry": args.desktop_entry}
        app = Vantrel(server, args.vantrel, [sample], VANTREL_LOG_MESSAGES="1")
        clipboard = Clipboard(server)
        ctx.update(app=app, clipboard=clipboard)
        # One session, in order: each case leaves the window as the next expects it.
        session = [("four kinds of fit, Copy text against vantrel-fit", case_four_kinds),
                   ("band box and Statistics box by mouse and keyboard", case_statistics_and_band),
                   ("Copy graph", case_copy_graph),
                   ("wheel, drag, double-click on the graph; Save graph as PNG and SVG", case_zoom_pan_save),
                   ("check boxes and symbol boxes by mouse", case_mouse_reaches_controls),
                   ("colour chooser: New starts at the swatch's colour and applies at once", case_colour_chooser),
                   ("Degree 7 refused, graph unchanged", case_validation),
                   ("a refused axis limit changes nothing", case_refused_limit),
                   ("Paste from the X clipboard", case_paste),
                   ("close box ends with status 0", case_close_box)]
        separate = [("decimal-comma locale, OK ends", case_decimal_comma),
                    ("start without a file, Esc keeps the window, the close box ends", case_escape_without_file),
                    ("Enter in every edit box, Esc, Ctrl+Q", case_enter_in_every_box),
                    ("quitting after an unsaved paste asks first", case_quit_after_paste),
                    ("the window fits the screen at scale factors 1.25 and 2, 800 x 560 and enlarged",
                     case_screen_fit),
                    ("settings kept between runs; --default-settings and a damaged file give the defaults",
                     case_settings_kept),
                    ("start from the desktop entry with a file, Cancel ends", case_desktop_entry),
                    ("three columns: X and Y picked by mouse in the column dialog", case_columns_by_mouse),
                    ("Y past 2^53 under a header with a control character: drawn, answering, SVG parses",
                     case_hostile_data),
                    ("a million points: load, smooth, the curve drawn, a click repaints", case_million_points),
                    ("a long fit: progress window, Esc stops it, the window resizes under it, then to the end",
                     case_long_fit)]
        try:
            for name, case in session:
                if not run_case(name, case, ctx):
                    failures += 1
                    break  # later cases of the session rely on this one
        finally:
            app.stop()
            clipboard.stop()
        failures += sum(not run_case(name, case, ctx) for name, case in separate)
        if failures:
            print("standard error of the program:\n" + app.logged())
    finally:
        server.stop()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
