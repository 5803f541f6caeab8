"""End-to-end tests: the real hlvn.exe under Wine against the demo site,
watched from outside through e2e_probe.exe, xdotool and the site's request
logs. Each test class is a ctest test of its own:  test_launcher.py ClassName
(test_launcher.py --scenarios lists them, for tests/e2e/CMakeLists.txt).
"""
import base64
import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from harness import pixels, wait_until  # noqa: E402
from hlvn_session import (LOGIN_BUTTON, LOGIN_SIZE, BUY_BUTTON, PANEL_OFFSET, PANEL_SIZE,  # noqa: E402
                          TITLE, UNINSTALL, Session, header)

WM_CLOSE = 0x0010
WM_COMMAND = 0x0111
WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_CLOSE = 0xF060
IDOK, IDCANCEL = 1, 2
PAY_RESULT = "paid-DEMO"
CONFIRM_TEXT = "是否要关闭游戏？"
LOG_LINE = "CreateMutex(PinnaceLogin) GetLastError:ERROR_ALREADY_EXISTS"
ACCESS_VIOLATION = 0xC0000005
# page_probe.js, which the liveness checks add to the site's pages: a square
# at MARKER (left, top, width, height in the page) that takes the next of
# MARKER_COLOURS with each click. A colour on the screen may be
# MARKER_TOLERANCE away from the page's in each channel.
PAGE_PROBE = os.path.join(HERE, "site", "page_probe.js")
MARKER = (560, 220, 60, 60)
MARKER_COLOURS = [(0xD0, 0x20, 0x20), (0x20, 0xB0, 0x20), (0x20, 0x40, 0xE0), (0xE0, 0xC0, 0x00)]
MARKER_TOLERANCE = 40
# A spot of the login and the game page with no element under it.
QUIET_SPOT = (500, 300)


def rect_size(window):
    left, top, right, bottom = window["rect"]
    return right - left, bottom - top


def centred(size, work):
    """Where the launcher centres a window of this size on a work area."""
    def axis(low, high, length):
        position = int((low + high) / 2) - length // 2
        if position < low:
            return low
        return high - length if position + length > high else position
    return axis(work[0], work[2], size[0]), axis(work[1], work[3], size[1])


class LauncherTest(unittest.TestCase):
    # Name of the working folder the launcher runs in; the class name if None.
    work_folder = None
    # How long the statistics endpoint takes to answer each request.
    statistics_delay_ms = 0

    def setUp(self):
        build_dir = os.environ["HLVN_BUILD_DIR"]
        self.session = Session(build_dir, os.path.join(build_dir, "e2e",
                                                       self.work_folder or type(self).__name__))
        # Also when the set-up fails part-way: a server left running would
        # hold the test's output open until its time-out.
        self.addCleanup(self.session.stop)
        self.session.start_site(statistics_delay_ms=self.statistics_delay_ms)
        self.session.record_system_browser()
        self.session.write_settings()
        self.session.prepare_registry(launch_count=None)
        self.archiver = os.path.join(self.session.local_app_data(), "7z.dll")
        with open(self.archiver, "wb") as f:
            f.write(b"unpacked by an installer")

    def launch(self, *args, extra_env=None, **kwargs):
        # Each launcher's payment library records what it received in a file
        # of its own.
        records = os.path.join(self.session.work_dir,
                               f"payment-{len(self.session.processes) + 1}.txt")
        env = {"LYSDK_STANDIN_RESULT_TEXT": PAY_RESULT, "LYSDK_STANDIN_DELAY_MS": "300",
               "LYSDK_STANDIN_RECORD_FILE": "Z:" + records.replace("/", "\\"),
               **(extra_env or {})}
        process = self.session.start_launcher(*args, extra_env=env, **kwargs)
        process.payment_records = records
        return process

    def login_window(self, process):
        window = self.session.wait_for_window(title=TITLE, cls="MainWndClass", visible=True)
        self.assertIsNotNone(window, "no login window")
        self.assertIsNone(process.poll())
        return window

    def shown_panel(self, owner):
        panel = self.session.wait_for_panel(owner)
        self.assertIsNotNone(panel, "the page panel was never shown")
        return panel

    def assert_exits(self, process, code=0, timeout=30, clean=True):
        """The launcher ends with code within timeout. An end with 0 is proven
        clean, unless clean is false (an end before the payment library was
        started, or beside another launcher): the payment library received its
        uninit, and nothing the launcher started is left, looked at before any
        clean-up ends leftovers."""
        try:
            exit_code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.fail("the launcher did not end")
        self.assertEqual(exit_code, code)
        if clean and code == 0:
            with open(process.payment_records, encoding="utf-8") as f:
                self.assertEqual(f.read().splitlines()[-1:], ["uninit"],
                                 "the payment library was not uninitialised")
            self.assert_nothing_left()

    def assert_nothing_left(self, timeout=3):
        """No engine process and no runtime sub-process of the launcher is left."""
        session = self.session
        self.assertTrue(
            wait_until(lambda: not session.engine_processes() and not session.launcher_processes(),
                       timeout, 0.1),
            f"left running: engine {session.engine_processes()}, "
            f"launcher processes {session.launcher_processes()}")

    def assert_panel_on_login(self, login, panel):
        self.assertEqual(panel["rect"], [login["rect"][0] + PANEL_OFFSET[0],
                                         login["rect"][1] + PANEL_OFFSET[1],
                                         login["rect"][0] + PANEL_OFFSET[0] + PANEL_SIZE[0],
                                         login["rect"][1] + PANEL_OFFSET[1] + PANEL_SIZE[1]])

    def open_game(self, extra_env=None):
        """Starts the launcher and logs in with a real click in the login page."""
        process = self.launch(extra_env=extra_env)
        login = self.login_window(process)
        panel = self.shown_panel(login)
        self.session.click(panel["rect"][0] + LOGIN_BUTTON[0], panel["rect"][1] + LOGIN_BUTTON[1])
        game = wait_until(lambda: [w for w in self.session.windows(title=TITLE, visible=True)
                                   if w["hwnd"] != login["hwnd"] and w["zoomed"]], 60, 0.2)
        self.assertTrue(game, "no maximised game window after the login click")
        return process, login, game[0]

    def assert_statistics_events(self, expected):
        self.assertIsNotNone(self.session.statistics, "the build reports to "
                             f"{self.session.statistics_url!r}, not to a loopback server")
        self.assertEqual(self.session.statistics_events(), expected)

    def game_requests(self):
        return self.session.page_requests("/game.html")

    def screen_pixels(self, area, cells, shot="screen.png"):
        """Colours of an area (left, top, width, height) of the screen as it
        is now (see pixels); the screenshot is written to shot in the work
        folder."""
        shot = self.session.screenshot(os.path.join(self.session.work_dir, shot))
        return pixels(shot, *area, cells=cells)

    def add_page_probe(self):
        """Adds page_probe.js to the site's login and game pages."""
        site = os.path.join(self.session.work_dir, "site")
        shutil.copy(PAGE_PROBE, site)
        settings = {"box": MARKER, "colours": ["#%02x%02x%02x" % c for c in MARKER_COLOURS]}
        tags = (f"<script>var pageProbe = {json.dumps(settings)};</script>\n"
                '<script src="/page_probe.js"></script>\n')
        for name in ("login.html", "game.html"):
            with open(os.path.join(site, name), encoding="utf-8") as f:
                page = f.read()
            with open(os.path.join(site, name), "w", encoding="utf-8") as f:
                f.write(page.replace("</body>", tags + "</body>", 1))

    def marker_colour(self, page):
        """Which of MARKER_COLOURS the marker of the page whose top left
        corner is at page (screen coordinates) shows; None for none of them."""
        left, top, width, height = MARKER
        shown = self.screen_pixels((page[0] + left + 10, page[1] + top + 10, width - 20,
                                    height - 20), cells=(1, 1))[(0, 0)]
        for index, colour in enumerate(MARKER_COLOURS):
            if all(abs(a - b) <= MARKER_TOLERANCE for a, b in zip(shown, colour)):
                return index
        return None

    def assert_live(self, page):
        """A real click on the marker of the page whose top left corner is at
        page (screen coordinates; page_probe.js added) reaches the page, and
        the picture the page draws for it shows: the marker's next colour."""
        session = self.session
        shown = wait_until(lambda: [c for c in [self.marker_colour(page)] if c is not None],
                           15, 0.3)
        self.assertTrue(shown, "the page's marker is not on the screen")
        shown = shown[0]
        clicks = len(session.page_requests("/live-click"))
        session.click(page[0] + MARKER[0] + MARKER[2] // 2, page[1] + MARKER[1] + MARKER[3] // 2)
        following = (shown + 1) % len(MARKER_COLOURS)
        self.assertTrue(wait_until(lambda: self.marker_colour(page) == following, 15, 0.3),
                        "the click gave no new picture")
        self.assertTrue(len(session.page_requests("/live-click")) > clicks,
                        "the page did not report the click")


class LoginWindow(LauncherTest):
    def test_first_launch_then_next_launch(self):
        session = self.session
        # The version header is read from the libcef.dll in the current folder.
        os.symlink(os.path.join(session.bin_dir, "libcef.dll"),
                   os.path.join(session.work_dir, "libcef.dll"))
        process = self.launch()
        login = self.login_window(process)
        self.assertEqual(rect_size(login), LOGIN_SIZE)
        self.assertEqual(tuple(login["rect"][:2]), centred(LOGIN_SIZE, session.work_area()))

        # Watch the panel until it shows; each look is stamped when it has ended.
        looks = []
        deadline = time.time() + 60
        while time.time() < deadline and not (looks and looks[-1][1]):
            panels = session.owned_by(login)
            looks.append((time.time(), panels and panels[0]["visible"], panels))
        panel = looks[-1][2][0] if looks[-1][1] else None
        self.assertIsNotNone(panel, "the page panel was never shown")
        loaded = session.page_requests("/loaded?page=login")
        self.assertTrue(loaded, "the login page never finished loading")
        for stamp, visible, panels in looks:
            self.assertTrue(panels, "no page panel owned by the login window")
            if stamp < loaded[0]["time"]:
                self.assertFalse(visible, "the panel was visible before its page had loaded")
        self.assert_panel_on_login(login, panel)

        logins = session.page_requests("/login.html")
        self.assertEqual(logins[0]["path"],
                         "/login.html?from=demo&uid=10086&suid=demo+player&token=demo-token")
        for request in session.page_requests():
            self.assertEqual(header(request, "payment"), ["360pay"], request["path"])
            self.assertRegex(" ".join(header(request, "cefVersion")), r"^\d+\.\d+\.\d+\.\d+$")
            self.assertEqual(header(request, "version"), [""], request["path"])

        # A real drag by the picture's top band moves the panel along.
        grab = (login["rect"][0] + 200, login["rect"][1] + 40)
        session.move_pointer(grab[0], grab[1])
        session.xdotool("mousedown", "1")
        for step in range(1, 6):
            session.move_pointer(grab[0] - 12 * step, grab[1] + 8 * step)
            time.sleep(0.1)
        session.xdotool("mouseup", "1")
        moved = wait_until(lambda: [w for w in session.windows(title=TITLE)
                                    if w["hwnd"] == login["hwnd"] and w["rect"] != login["rect"]],
                           10, 0.2)
        self.assertTrue(moved, "the login window did not move when dragged")
        panel = [w for w in session.owned_by(moved[0]) if w["visible"]][0]
        self.assert_panel_on_login(moved[0], panel)

        # The close button hides the window at once and ends the launcher.
        login = moved[0]
        session.click(login["rect"][0] + 1129, login["rect"][1] + 109)
        self.assertTrue(wait_until(lambda: not session.windows(title=TITLE, visible=True), 5, 0.05),
                        "the login window stayed visible after the close click")
        self.assert_exits(process)
        self.assertFalse(os.path.exists(self.archiver), "7z.dll was not deleted")
        self.assertEqual(session.reg_query(UNINSTALL + r"\hlvn", "lunchNum"),
                         ("REG_DWORD", "0x1"))

        # Next launch: no config.ini, so the file parameter is passed instead.
        session.write_settings(config_ini=False)
        process = self.launch()
        login = self.login_window(process)
        self.shown_panel(login)
        self.assertEqual(session.page_requests("/login.html")[-1]["path"],
                         "/login.html?from=demo?fileparam=" +
                         base64.b64encode(b"DEMO01").decode())
        session.key((login["rect"][0] + 200, login["rect"][1] + 40), "alt+F4")
        self.assert_exits(process)
        self.assertEqual(session.reg_query(UNINSTALL + r"\hlvn", "lunchNum"),
                         ("REG_DWORD", "0x2"))
        self.assert_statistics_events(["clientFirstRun", "clientRun"])


class GameWindow(LauncherTest):
    def test_login_play_pay_and_close(self):
        session = self.session
        # A payment library that cannot pay, planted in the folder the
        # launcher starts in: the one beside the program is the one used.
        shutil.copy(os.path.join(session.build_dir, "payment_without_async_pay", "360Lysdk.dll"),
                    session.work_dir)
        self.add_page_probe()
        process, login, game = self.open_game()
        self.assertTrue(wait_until(lambda: not [w for w in session.windows()
                                                if w["hwnd"] == login["hwnd"]], 10, 0.1),
                        "the login window is still there")
        self.assertIsNone(process.poll())
        panel = self.shown_panel(game)
        self.assertEqual(panel["rect"], [game["rect"][0], game["rect"][1] + 23,
                                         game["rect"][2], game["rect"][3]])
        self.assertEqual([r["path"] for r in self.game_requests()],
                         ["/game.html?client=1&server=demo"])

        session.click(panel["rect"][0] + BUY_BUTTON[0], panel["rect"][1] + BUY_BUTTON[1])
        results = wait_until(lambda: session.page_requests("/order-result"), 20, 0.2)
        self.assertTrue(results, "the page never received the payment result")
        self.assertEqual(results[0]["path"], "/order-result?text=" + PAY_RESULT)

        # The game page's "_blank" link and its Flash help link open the system browser.
        session.click(panel["rect"][0] + 60, panel["rect"][1] + 196)
        session.click(panel["rect"][0] + 60, panel["rect"][1] + 228)
        opened = wait_until(lambda: len(session.system_browser_openings()) >= 2 and
                            session.system_browser_openings(), 20, 0.2)
        self.assertEqual(opened, [session.site.base + "/news.html", session.flash_help_url()])

        # The close button asks first; Cancel keeps everything, the page live.
        close = (game["rect"][2] - 13, game["rect"][1] + 11)
        session.click(*close)
        box = session.wait_for_window(title=TITLE, cls="#32770", timeout=10)
        self.assertIsNotNone(box, "no confirmation box")
        self.assertIn(CONFIRM_TEXT, session.window_texts(box))
        session.post(box, WM_COMMAND, IDCANCEL)
        self.assertTrue(wait_until(lambda: not session.windows(cls="#32770"), 10, 0.2))
        time.sleep(0.5)
        self.assertIsNone(process.poll())
        self.assertTrue([w for w in session.windows(visible=True) if w["hwnd"] == game["hwnd"]])
        self.assert_live(panel["rect"])

        # OK ends the game: the window vanishes at once, the launcher soon after.
        session.click(*close)
        box = session.wait_for_window(title=TITLE, cls="#32770", timeout=10)
        self.assertIsNotNone(box, "no confirmation box the second time")
        session.post(box, WM_COMMAND, IDOK)
        self.assertTrue(wait_until(lambda: not [w for w in session.windows(visible=True)
                                                if w["hwnd"] == game["hwnd"]], 2, 0.05))
        self.assert_exits(process)
        self.assertFalse(os.path.exists(self.archiver), "7z.dll was not deleted")
        self.assert_statistics_events(["clientFirstRun", "clientGameFirstRun"])


class CloseWays(LauncherTest):
    """Every way to close the login or the game window other than its own
    close button ends the launcher at once, without asking: Alt+F4 on the
    window or while its page has the keyboard, and the close requests a task
    manager's End task sends (WM_CLOSE, a system close)."""

    def test_each_way_ends_the_launcher_without_asking(self):
        session = self.session

        def alt_f4_at(spot, in_page):
            """Alt+F4 after a click at spot of the page, or of the window,
            that does nothing on a click."""
            def close(window):
                panel = self.shown_panel(window)
                area = panel if in_page else window
                session.key((area["rect"][0] + spot[0], area["rect"][1] + spot[1]), "alt+F4")
            return close

        def posted(*message):
            return lambda window: session.post(window, *message)

        cases = [
            ("login", "Alt+F4 in the page", alt_f4_at((20, 350), in_page=True)),
            ("login", "WM_CLOSE", posted(WM_CLOSE)),
            ("login", "a system close", posted(WM_SYSCOMMAND, SC_CLOSE)),
            ("game", "Alt+F4 on the title bar", alt_f4_at((300, 10), in_page=False)),
            ("game", "Alt+F4 in the page", alt_f4_at((600, 400), in_page=True)),
            ("game", "WM_CLOSE", posted(WM_CLOSE)),
        ]
        # Each case's launch also shows that the single-instance mutex went
        # with the launcher before: a second instance would show no window.
        for kind, way, close in cases:
            with self.subTest(f"{kind} window, {way}"):
                try:
                    if kind == "login":
                        process = self.launch()
                        window = self.login_window(process)
                    else:
                        process, _, window = self.open_game()
                    close(window)
                    self.assert_exits(process)
                    self.assertFalse(session.windows(title=TITLE), "a launcher window is left")
                    self.assertFalse(session.windows(cls="#32770"), "a box was shown")
                finally:
                    session.end_launchers()


# A login page whose button sends three frames to the game at once: each
# refused navigation reaches the login window as a request for the game.
MANY_WAY_LOGIN = """<!DOCTYPE html>
<html><head><meta charset="utf-8"></head>
<body style="margin: 0; width: 730px; height: 380px">
<button id="login" type="button"
        style="position: absolute; left: 265px; top: 150px; width: 200px; height: 60px">go</button>
<div style="position: absolute; left: 0; top: 300px">
  <iframe width="60" height="40"></iframe><iframe width="60" height="40"></iframe>
  <iframe width="60" height="40"></iframe>
</div>
<script>
  window.addEventListener("load", function () { fetch("/loaded?page=login"); });
  document.getElementById("login").addEventListener("click", function () {
    document.querySelectorAll("iframe").forEach(function (frame, i) {
      frame.src = "/game.html?client=1&server=frame" + i;
    });
  });
</script>
</body></html>
"""


class OneGameWindow(LauncherTest):
    def test_requests_for_the_game_at_once_open_one_game_window(self):
        session = self.session
        with open(os.path.join(session.work_dir, "site", "login.html"), "w") as f:
            f.write(MANY_WAY_LOGIN)
        process, login, game = self.open_game()
        # Every request for the game has reached the login window before it is gone.
        self.assertTrue(wait_until(lambda: not [w for w in session.windows()
                                                if w["hwnd"] == login["hwnd"]], 10, 0.1),
                        "the login window is still there")
        self.assertEqual([w["hwnd"] for w in session.windows(title=TITLE, cls="MainWndClass")],
                         [game["hwnd"]])
        session.post(game, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(process)


class LostEngine(LauncherTest):
    def test_a_system_close_after_the_engine_died_ends_the_launcher_at_once(self):
        session = self.session
        process, _, game = self.open_game()
        self.shown_panel(game)
        # The browser engine dies with everything it started, its shell included.
        engine = session.engine_processes()
        self.assertTrue(engine, "no engine process found")
        for pid in engine:
            os.kill(pid, signal.SIGKILL)
        self.assertTrue(wait_until(lambda: not session.engine_processes(), 10, 0.1))
        # The windows stay; a system close ends the game.
        self.assertIsNone(process.poll())
        self.assertTrue([w for w in session.windows(visible=True) if w["hwnd"] == game["hwnd"]])
        session.post(game, WM_SYSCOMMAND, SC_CLOSE)
        self.assertTrue(wait_until(lambda: not session.windows(title=TITLE), 10, 0.05))
        # Nothing waits on the lost engine while the single-instance mutex is
        # held: the launcher ends within a bound far above its normal end.
        self.assert_exits(process, timeout=5)
        self.assertEqual(session.engine_processes(), [])
        process = self.launch()
        session.post(self.login_window(process), WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(process)


class ChineseWorkingFolder(LauncherTest):
    work_folder = "游戏 启动器"

    def test_settings_are_read_from_a_folder_with_chinese_characters(self):
        process = self.launch()
        login = self.login_window(process)
        self.shown_panel(login)
        self.assertEqual([r["path"] for r in self.session.page_requests("/login.html")],
                         ["/login.html?from=demo&uid=10086&suid=demo+player&token=demo-token"])
        self.session.post(login, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(process)


class SecondInstance(LauncherTest):
    def test_second_instance_restores_the_first(self):
        session = self.session
        self.add_page_probe()
        first = self.launch()
        login = self.login_window(first)
        session.post(login, WM_SYSCOMMAND, SC_MINIMIZE)
        self.assertTrue(wait_until(lambda: [w for w in session.windows()
                                            if w["hwnd"] == login["hwnd"] and w["iconic"]], 10))
        second = self.launch()
        self.assert_exits(second, clean=False)
        restored = wait_until(lambda: [w for w in session.windows()
                                       if w["hwnd"] == login["hwnd"] and not w["iconic"]
                                       and w["visible"]], 10)
        self.assertTrue(restored, "the first instance's window was not restored")
        self.assert_live(self.shown_panel(restored[0])["rect"])
        today = datetime.date.today()
        log = os.path.join(session.work_dir,
                           f"hlvn.exe_{today.year}_{today.month}_{today.day}.log")
        with open(log, encoding="gbk") as f:
            lines = f.read().splitlines()
        self.assertEqual(len(lines), 1)
        # The call site is named by its bare file name, whatever path the build gave it.
        self.assertRegex(lines[0], r"^[-0-9]+ [0-9:]+\.[ 0-9]{3} \[main\.cpp<\d+>wWinMain\] : " +
                         re.escape(LOG_LINE) + "$")
        self.assertIsNone(first.poll())
        session.post(login, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(first)


class MissingPaymentLibrary(LauncherTest):
    def test_box_then_exit_zero(self):
        session = self.session
        bin_copy = os.path.join(session.work_dir, "bin-without-payment")
        os.makedirs(bin_copy)
        for name in os.listdir(session.bin_dir):
            if name.lower() != "360lysdk.dll":
                os.symlink(os.path.join(session.bin_dir, name), os.path.join(bin_copy, name))
        # The runtime's end marker in its profile (%USERPROFILE%\Pinnace\...):
        # the stand-in's shutdown ends the engine and then removes it.
        user = os.path.dirname(os.path.dirname(session.local_app_data()))
        marker = os.path.join(user, "Pinnace", "cache", "pinnlogin", ".cef-standin-engine-done")
        if os.path.exists(marker):
            os.remove(marker)
        # A working payment library in the folder the launcher starts in is
        # not looked at either: it would record its init.
        shutil.copy(os.path.join(session.bin_dir, "360Lysdk.dll"), session.work_dir)
        process = self.launch(bin_dir=bin_copy)
        box = session.wait_for_window(cls="#32770", visible=True, timeout=60)
        self.assertIsNotNone(box, "no failure box")
        self.assertIn("资源加载失败", session.window_texts(box))
        self.assertFalse(session.windows(title=TITLE, cls="MainWndClass"))
        self.assertIsNone(process.poll())
        self.assertTrue(session.engine_processes(), "no engine running")
        self.assertTrue(os.path.isdir(os.path.dirname(marker)), "no engine profile folder")
        session.post(box, WM_COMMAND, IDOK)
        # The payment library never started; the runtime started before it was
        # shut down, and its engine did not outlive the launcher.
        self.assert_exits(process, clean=False)
        self.assert_nothing_left()
        self.assertFalse(os.path.exists(marker), "the runtime was not shut down")
        self.assertEqual(session.page_requests(), [])
        self.assertFalse(os.path.exists(process.payment_records),
                         "the library in the start folder was loaded")


class SubProcess(LauncherTest):
    def test_runtime_sub_process_returns_the_runtime_code(self):
        session = self.session
        first = self.launch()
        login = self.login_window(first)
        # A renderer started without a browser process to serve ends with 1 in
        # the runtime; beside a running launcher it must neither take the
        # single-instance path (exit 0 and a log line) nor open a window.
        renderer = self.launch("--type=renderer")
        self.assert_exits(renderer, code=1)
        self.assertEqual([w["hwnd"] for w in session.windows(title=TITLE, cls="MainWndClass")],
                         [login["hwnd"]])
        self.assertFalse([f for f in os.listdir(session.work_dir) if f.endswith(".log")])
        session.post(login, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(first)


class AbruptEnd(LauncherTest):
    """However the launcher ends, the engine and the runtime's sub-processes
    end with it within seconds."""

    def main_process(self):
        """The Linux process of the launcher itself (no runtime process type)."""
        for pid in self.session.launcher_processes():
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=" not in f.read():
                    return pid
        return None

    def assert_running_with_page(self, process):
        self.shown_panel(self.login_window(process))
        self.assertTrue(self.session.engine_processes(), "no engine process")
        self.assertGreaterEqual(len(self.session.launcher_processes()), 2,
                                "no runtime sub-process beside the launcher")

    def test_killed(self):
        process = self.launch()
        self.assert_running_with_page(process)
        os.kill(self.main_process(), signal.SIGKILL)
        # The wrappers pass on the death by signal 9.
        self.assert_exits(process, code=-signal.SIGKILL, clean=False)
        self.assert_nothing_left(timeout=10)

    def test_crashed(self):
        session = self.session
        process, _, game = self.open_game(extra_env={"LYSDK_STANDIN_RESULT_FAULT": "1"})
        panel = self.shown_panel(game)
        # The payment library faults on its own thread where it would answer.
        session.click(panel["rect"][0] + BUY_BUTTON[0], panel["rect"][1] + BUY_BUTTON[1])
        # It ends once its minidump is written.
        self.assert_exits(process, code=ACCESS_VIOLATION & 0xFF, timeout=90)
        self.assert_nothing_left(timeout=10)
        today = datetime.date.today()
        stem = f"hlvn.exe_{today.year}_{today.month}_{today.day}"
        with open(os.path.join(session.work_dir, stem + ".log"), encoding="gbk") as f:
            self.assertRegex(f.read(), r"\[crash_handler\.cpp<\d+>CrashHandler\] : "
                             r"unhandled exception 0xC0000005 at 0x[0-9A-F]+ in thread \d+")
        dumps = [n for n in os.listdir(session.work_dir) if n.endswith(".dmp")]
        self.assertEqual(len(dumps), 1, os.listdir(session.work_dir))
        self.assertRegex(dumps[0], "^" + re.escape(stem) + r"_\d{6}_\d+\.dmp$")
        with open(os.path.join(session.work_dir, dumps[0]), "rb") as f:
            self.assertEqual(f.read(4), b"MDMP")


class StartupOrder(LauncherTest):
    STEPS = ["entry", "runtime", "payment", "layout", "settings", "browser-host",
             "launch-counter", "machine-identity", "statistics-report", "window", "page-loaded"]
    # A slow endpoint: the window must wait for the report, however long it
    # takes (within the report's 2-second limit).
    statistics_delay_ms = 1000

    def test_steps_come_in_order_and_the_window_shows_after_the_launch_report(self):
        session = self.session
        # bench_watch starts the launcher in its own current folder, which
        # holds the settings, and lists the steps the launcher marks.
        os.chdir(session.work_dir)
        out = session.wine(os.path.join(session.bin_dir, "bench_watch.exe"), "--panel",
                           "Z:" + os.path.join(session.bin_dir, "hlvn.exe").replace("/", "\\"),
                           timeout=180)
        self.assertEqual(out.returncode, 0, out.stderr)
        watched = json.loads(out.stdout.splitlines()[-1])
        # Listed in the order the marks came; the login window's first picture
        # may come before or after its page has loaded.
        names = [name for name, _, _ in watched["steps"]]
        self.assertEqual([name for name in names if name != "first-frame"], self.STEPS)
        self.assertIn("first-frame", names)
        steps = {name: ms for name, ms, _ in watched["steps"]}
        self.assertGreaterEqual(watched["window_ms"], steps["statistics-report"])
        self.assertGreaterEqual(steps["first-frame"], steps["statistics-report"])
        self.assertGreaterEqual(watched["panel_ms"], steps["page-loaded"])
        self.assertEqual(watched["exit"], 0)
        self.assert_statistics_events(["clientFirstRun"])


# A login page whose button leaves for the address written in for @TARGET@.
LEAVING_LOGIN = """<!DOCTYPE html>
<html><head><meta charset="utf-8"></head>
<body style="margin: 0; width: 730px; height: 380px">
<button id="login" type="button"
        style="position: absolute; left: 265px; top: 150px; width: 200px; height: 60px">go</button>
<script>
  window.addEventListener("load", function () { fetch("/loaded?page=login"); });
  document.getElementById("login").addEventListener("click", function () {
    location.href = "@TARGET@";
  });
</script>
</body></html>
"""


class BlockEntries(LauncherTest):
    """Like "client=1", the payment web host and the settings' block entry
    turn the login page's navigation into the game window on that address."""

    def assert_game_window_on(self, path, block_entry=""):
        session = self.session
        session.write_settings(block_entry=block_entry)
        with open(os.path.join(session.work_dir, "site", "login.html"), "w") as f:
            f.write(LEAVING_LOGIN.replace("@TARGET@", path))
        process, _, game = self.open_game()
        self.shown_panel(game)
        # Asked for once, by the game window: the login browser was refused.
        self.assertEqual([r["path"] for r in session.page_requests(path.split("?")[0])], [path])
        session.post(game, WM_CLOSE)
        self.assert_exits(process)

    def test_payment_web_host(self):
        host = self.session.payment_web_host
        self.assertRegex(host, r"^http://[^/]+$")
        self.assert_game_window_on(f"/pay-return.html?from={host}&server=demo")

    def test_block_entry_of_the_settings(self):
        self.assert_game_window_on("/enter.html?realm=demo&server=demo",
                                   block_entry="enter.html?realm=")

class LinkForAnotherTab(LauncherTest):
    def test_ctrl_shift_and_middle_clicks_open_the_system_browser_and_keep_the_game(self):
        session = self.session
        process, _, game = self.open_game()
        panel = self.shown_panel(game)
        news = (panel["rect"][0] + 60, panel["rect"][1] + 196)
        session.move_pointer(*news)
        time.sleep(0.2)
        for keys, button in (("ctrl", "1"), ("shift", "1"), ("", "2")):
            if keys:
                session.xdotool("keydown", keys)
            session.xdotool("click", button)
            if keys:
                session.xdotool("keyup", keys)
            time.sleep(0.3)
        opened = wait_until(lambda: len(session.system_browser_openings()) >= 3 and
                            session.system_browser_openings(), 20, 0.2)
        self.assertEqual(opened, [session.site.base + "/news.html"] * 3)
        # The game page stays: the game browser never loaded the address.
        self.assertEqual(session.page_requests("/news.html"), [])
        self.assertEqual([r["path"] for r in self.game_requests()],
                         ["/game.html?client=1&server=demo"])
        self.assertIsNone(process.poll())
        session.key((game["rect"][0] + 300, game["rect"][1] + 10), "alt+F4")
        self.assert_exits(process)


class SessionCookies(LauncherTest):
    """A session cookie the login page sets is sent again on the next launch."""

    def test_cookie_outlives_the_launcher(self):
        session = self.session
        page = os.path.join(session.work_dir, "site", "login.html")
        with open(page, encoding="utf-8") as f:
            login_page = f.read()
        # A cookie without an expiry: a session cookie, set once.
        set_cookie = ('\n  if (document.cookie.indexOf("sid=") < 0)'
                      ' document.cookie = "sid=player-1; path=/";')
        with open(page, "w", encoding="utf-8") as f:
            f.write(login_page.replace("<script>", "<script>" + set_cookie, 1))
        for launch in (1, 2):
            process = self.launch()
            login = self.login_window(process)
            self.shown_panel(login)
            self.assertTrue(wait_until(lambda: len(session.page_requests("/loaded?page=login"))
                                       == launch, 60), "the login page never finished loading")
            document = session.page_requests("/login.html")[-1]
            loaded = session.page_requests("/loaded?page=login")[-1]
            self.assertEqual(header(document, "cookie"), [] if launch == 1 else ["sid=player-1"],
                             f"launch {launch}")
            self.assertEqual(header(loaded, "cookie"), ["sid=player-1"], f"launch {launch}")
            session.key((login["rect"][0] + 200, login["rect"][1] + 40), "alt+F4")
            self.assert_exits(process)


SC_RESTORE = 0xF120
# The page picture is compared as a grid of cell averages; a cell differs when
# one of its channels moved by more than PICTURE_TOLERANCE (JPEG frames vary
# a little; a black page is 16 to 31 away from the game page's background).
PICTURE_GRID = 16
PICTURE_TOLERANCE = 10


class PageWatch(LauncherTest):
    """Looks at a page on the screen: its picture as a grid of the page area's
    pixels from screenshots of the display, the input state the page reports,
    and whether a click on it still gives a new picture."""

    def setUp(self):
        super().setUp()
        self.add_page_probe()

    def picture(self, area, shot="screen.png"):
        """Cell averages of area (left, top, width, height) on the screen; the
        screenshot is written to shot in the work folder."""
        return self.screen_pixels(area, (PICTURE_GRID, PICTURE_GRID), shot)

    @staticmethod
    def differing(before, after, skip=lambda cell: False):
        return [cell for cell, colour in before.items() if not skip(cell) and any(
            abs(a - b) > PICTURE_TOLERANCE for a, b in zip(colour, after.get(cell, ())))]

    def assert_drawn_as(self, before, area, skip=lambda cell: False, timeout=15):
        """The page area shows the picture before again (cells for which skip
        is true aside) within timeout."""
        if wait_until(lambda: not self.differing(before, self.picture(area), skip), timeout, 0.5):
            return
        differing = self.differing(before, self.picture(area), skip)
        self.fail(f"the page was not drawn again: {len(differing)} of {len(before)} cells "
                  f"differ, {differing[:4]} ...")

    def park_pointer(self, area):
        """Moves the pointer onto the page's quiet spot from a pixel beside
        it, so that the page sees it arrive there whatever came before."""
        x, y = area[0] + QUIET_SPOT[0], area[1] + QUIET_SPOT[1]
        self.session.move_pointer(x + 1, y)
        self.session.move_pointer(x, y)

    def settled_picture(self, area, shot):
        """The picture of the page area once two screenshots in a row agree;
        the last of them is kept at shot."""
        last = {}

        def agrees():
            cells = self.picture(area, shot)
            same = "cells" in last and not self.differing(last["cells"], cells)
            last["cells"] = cells
            return same

        self.assertTrue(wait_until(agrees, 20, 0.3), "the page's picture did not settle")
        return last["cells"]

    def page_state(self):
        """The input state the page reports first from now on."""
        since = time.time()
        reports = wait_until(lambda: [r for r in self.session.page_requests("/page-state")
                                      if r["time"] > since], 10, 0.1)
        self.assertTrue(reports, "the page reported no input state")
        return json.loads(reports[0]["body"])

    def sample(self, area, shot):
        """The area, settled picture and input state of the page, with the
        pointer parked."""
        self.park_pointer(area)
        return area, self.settled_picture(area, shot), self.page_state()

    def assert_same_page(self, before, area, name):
        """With the pointer parked as for before (a sample), the page settles
        on the same picture and reports the same input state. The two
        screenshots are kept in the work folder when it does not."""
        before_area, before_cells, before_state = before
        shots = [f"{name}-before.png", f"{name}-after.png"]
        kept = (f" (areas {before_area} and {area}: " +
                ", ".join(os.path.join(self.session.work_dir, s) for s in shots) + ")")
        self.park_pointer(area)
        after = wait_until(lambda: [cells for cells in [self.settled_picture(area, shots[1])]
                                    if not self.differing(before_cells, cells)], 15, 0.3)
        if not after:
            differing = self.differing(before_cells, self.picture(area, shots[1]))
            self.fail(f"the page was not drawn again: {len(differing)} of {len(before_cells)} "
                      f"cells differ, {differing[:4]} ...{kept}")
        self.assertEqual(self.page_state(), before_state, "the page's input state changed" + kept)
        for shot in shots:
            os.remove(os.path.join(self.session.work_dir, shot))

    def window(self, hwnd):
        found = [w for w in self.session.windows() if w["hwnd"] == hwnd]
        return found[0] if found else None

    def wait_window(self, hwnd, condition, what):
        found = wait_until(lambda: [w for w in [self.window(hwnd)] if w and condition(w)], 10, 0.2)
        self.assertTrue(found, what)
        return found[0]

    def shown_page(self, owner):
        """The owner's shown page panel and its area, once its page has drawn."""
        panel = self.shown_panel(owner)
        left, top, right, bottom = panel["rect"]
        # The top left part of the page: it stays where it is at any window size.
        area = (left, top, min(right - left, 640), min(bottom - top, 320))
        self.assertTrue(wait_until(lambda: len(set(self.picture(area).values())) > 1, 20, 0.5),
                        "the page is not drawn")
        return panel, area

    def minimised_and_restored(self, window, area, before):
        session = self.session
        session.post(window, WM_SYSCOMMAND, SC_MINIMIZE)
        self.wait_window(window["hwnd"], lambda w: w["iconic"], "not minimised")
        session.post(window, WM_SYSCOMMAND, SC_RESTORE)
        self.wait_window(window["hwnd"], lambda w: not w["iconic"] and w["visible"],
                         "not restored")


class PageStaysDrawn(PageWatch):
    """Whatever happens to a window, its page comes back as it was, and lives:
    a click on it still changes it on the screen."""

    def close_box_cancelled(self, game, area, before):
        session = self.session
        session.click(game["rect"][2] - 13, game["rect"][1] + 11)
        box = session.wait_for_window(title=TITLE, cls="#32770", visible=True, timeout=10)
        self.assertIsNotNone(box, "no confirmation box")
        # The page goes on being drawn around the box.
        margin = 8

        def under_box(cell):
            cell_w, cell_h = area[2] / PICTURE_GRID, area[3] / PICTURE_GRID
            x, y = area[0] + cell[0] * cell_w, area[1] + cell[1] * cell_h
            return (x + cell_w + margin > box["rect"][0] and x - margin < box["rect"][2] and
                    y + cell_h + margin > box["rect"][1] and y - margin < box["rect"][3])

        try:
            self.assert_drawn_as(before, area, skip=under_box)
        finally:
            session.post(box, WM_COMMAND, IDCANCEL)
            self.assertTrue(wait_until(lambda: not session.windows(cls="#32770"), 10, 0.2))
        # The pointer passes over the page, as it would on the way back to it.
        session.move_pointer(area[0] + 300, area[1] + 200)

    def double_click_on_title_bar(self, zoomed):
        def change(game, area, before):
            session = self.session
            session.move_pointer(game["rect"][0] + 300, game["rect"][1] + 10)
            session.xdotool("click", "--repeat", "2", "--delay", "80", "1")
            self.wait_window(game["hwnd"], lambda w: w["zoomed"] == zoomed,
                             "not maximised" if zoomed else "not restored")
        return change

    def second_launcher(self, game, area, before):
        self.assert_exits(self.launch(), clean=False)

    def test_page_comes_back_after_each_change(self):
        session = self.session
        cases = [
            ("login window minimised, then restored", "login", self.minimised_and_restored),
            ("game window, close box cancelled", "game", self.close_box_cancelled),
            ("game window minimised, then restored", "game", self.minimised_and_restored),
            ("game window restored by a double click", "game",
             self.double_click_on_title_bar(zoomed=False)),
            ("game window maximised again by a double click", "game",
             self.double_click_on_title_bar(zoomed=True)),
            ("a second launcher brings the game window forward", "game", self.second_launcher),
        ]
        process, kind = None, None
        for number, (name, case_window, change) in enumerate(cases, 1):
            if case_window != kind:
                if process:
                    session.post(window, WM_SYSCOMMAND, SC_CLOSE)
                    self.assert_exits(process)
                if case_window == "login":
                    process = self.launch()
                    window = self.login_window(process)
                else:
                    process, _, window = self.open_game()
                kind = case_window
                _, area = self.shown_page(window)
                # Playing: the click gives the page the keyboard; its window
                # is not active.
                self.assert_live(area)
            with self.subTest(name):
                window = self.window(window["hwnd"])
                before = self.sample(area, f"{number}-before.png")
                change(window, area, before[1])
                _, area = self.shown_page(self.window(window["hwnd"]))
                self.assert_same_page(before, area, number)
                self.assert_live(area)
        session.post(window, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(process)


class DeadPageIsNotLive(PageWatch):
    """The view shows its last picture again whenever it is painted, also
    when the engine behind it is gone: the liveness check tells the two apart."""

    def test_liveness_check_fails_once_the_engine_is_killed(self):
        session = self.session
        process = self.launch()
        window = self.login_window(process)
        _, area = self.shown_page(window)
        self.assert_live(area)
        before = self.sample(area, "before.png")[1]
        engine = session.engine_processes()
        self.assertTrue(engine, "no engine process found")
        for pid in engine:
            os.kill(pid, signal.SIGKILL)
        self.assertTrue(wait_until(lambda: not session.engine_processes(), 10, 0.1))
        self.minimised_and_restored(window, area, before)
        # The last picture comes back ...
        self.assert_drawn_as(before, self.shown_page(self.window(window["hwnd"]))[1])
        # ... and a click gives no new one.
        with self.assertRaisesRegex(AssertionError, "no new picture"):
            self.assert_live(area)
        session.post(window, WM_SYSCOMMAND, SC_CLOSE)
        self.assert_exits(process)


def scenarios():
    """The names of the test classes, in their order here."""
    loader = unittest.TestLoader()
    return [name for name, value in globals().items()
            if isinstance(value, type) and issubclass(value, unittest.TestCase)
            and loader.getTestCaseNames(value)]


if __name__ == "__main__":
    if sys.argv[1:] == ["--scenarios"]:
        print("\n".join(scenarios()))
        sys.exit(0)
    unittest.main(verbosity=2)
