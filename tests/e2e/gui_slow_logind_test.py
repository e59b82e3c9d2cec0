#!/usr/bin/python3
"""The real program on a virtual display and a mock logind on a private system bus (never the
machine's own) whose PowerOff takes 10 s to answer. A power-off alarm fires, and alarms due
2, 4 and 6 s after it each run their script once, in their own second: waiting for logind's
answer holds up no pass. logind is asked exactly once."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from mock_logind import MANAGER, MockLogindTestCase

PROGRAM = sys.argv.pop(1)


def alarm_element(moment, action, path):
    date = time.strftime("%Y/", time.localtime(moment)) + "%d/%d" % (
        time.localtime(moment).tm_mon, time.localtime(moment).tm_mday)
    clock = time.strftime("%H:%M:%S", time.localtime(moment))
    return ("<闹铃><开启>true</开启><日期>%s</日期><时间>%s</时间><自动删除>true</自动删除>"
            "<动作>%d</动作><类型>0</类型><时间间隔>0:0</时间间隔><地址>%s</地址>"
            "<开启提示>false</开启提示><文本></文本><音乐></音乐><图像></图像></闹铃>\n"
            % (date, clock, action, path))


class SlowLogind(MockLogindTestCase):
    def setUp(self):
        super().setUp()
        self.mock.AddMethod(MANAGER, "PowerOff", "b", "", "import time; time.sleep(10)")
        self.work = tempfile.mkdtemp()
        self.processes = []
        self.display_pipe = None

    def tearDown(self):
        for process in reversed(self.processes):
            process.kill()
            process.wait()
        if self.display_pipe:
            self.display_pipe.close()
        shutil.rmtree(self.work)
        super().tearDown()

    def environment(self):
        bus = os.environ.get("DBUS_SYSTEM_BUS_ADDRESS", "")
        # The program asks whatever system bus it is given: it must be the private one.
        if not bus or "/run/dbus/system_bus_socket" in bus:
            self.fail("no private system bus: %r" % bus)
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(home)
        os.mkdir(runtime, 0o700)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY")
                       and "proxy" not in key.lower()}
        environment.update(HOME=home, XDG_CONFIG_HOME=home + "/.config",
                           XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                           XDG_STATE_HOME=home + "/.local/state", XDG_RUNTIME_DIR=runtime,
                           TMPDIR=self.work, LC_ALL="C", LANG="C", QT_QPA_PLATFORM="xcb",
                           CHENGCHUAN_SITE_URL="http://127.0.0.1:9/",
                           DBUS_SYSTEM_BUS_ADDRESS=bus)
        return environment

    def start_display(self):
        read, write = os.pipe()
        display = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp"],
                                   pass_fds=[write], stderr=subprocess.DEVNULL)
        self.processes.append(display)
        os.close(write)
        # Kept open: Xvfb dies of a broken pipe if the reader goes before its last write.
        self.display_pipe = os.fdopen(read)
        return ":" + self.display_pipe.readline().strip()

    def test_later_alarms_fire_in_their_seconds_while_logind_takes_10_s(self):
        environment = self.environment()
        environment["DISPLAY"] = self.start_display()
        app = os.path.join(self.work, "app")
        os.mkdir(app)
        shutil.copy(PROGRAM, os.path.join(app, "chengchuan-timer"))
        first = int(time.time()) + 5
        elements = [alarm_element(first, 1, "")]
        for delay in (2, 4, 6):
            script = os.path.join(app, "after%d.sh" % delay)
            with open(script, "w") as out:
                out.write('#!/bin/sh\ndate +%%s.%%N >>"%s/after%d.log"\n' % (self.work, delay))
            os.chmod(script, 0o755)
            elements.append(alarm_element(first + delay, 5, script))
        with open(os.path.join(app, "AlarmData.xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Root><配置 版本="1"/><闹铃列表>\n')
            out.writelines(elements)
            out.write("</闹铃列表></Root>\n")
        with open(os.path.join(self.work, "program.log"), "w") as log:
            self.processes.append(subprocess.Popen([os.path.join(app, "chengchuan-timer")],
                                                   env=environment, stdout=log, stderr=log))
        while time.time() < first + 8:
            time.sleep(0.2)

        for delay in (2, 4, 6):
            with self.subTest(delay=delay):
                path = os.path.join(self.work, "after%d.log" % delay)
                runs = open(path).read().split() if os.path.exists(path) else []
                self.assertEqual(len(runs), 1, "script %d s after ran %d times" % (delay, len(runs)))
                self.assertEqual(int(float(runs[0])), first + delay)
                print("alarm %d s after the power-off: %.3f s into its second"
                      % (delay, float(runs[0]) % 1))
        calls = [str(call[1]) for call in self.mock.GetCalls()]
        self.assertEqual(calls.count("PowerOff"), 1, calls)


if __name__ == "__main__":
    unittest.main(verbosity=2)
