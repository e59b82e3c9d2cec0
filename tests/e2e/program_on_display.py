"""The real program on a virtual display of its own, beside its alarm file in a temporary
folder, with its own HOME, XDG and runtime folders, and a mock logind on a private system bus
(never the machine's own). Whatever a test starts is ended however it ends."""

import os
import shutil
import subprocess
import tempfile
import time

from mock_logind import MockLogindTestCase


def alarm_element(moment, action, path):
    """An alarm due at `moment` (seconds since the epoch) without a reminder, removed once
    fired, in the C locale's short date format."""
    local = time.localtime(moment)
    date = time.strftime("%Y/", local) + "%d/%d" % (local.tm_mon, local.tm_mday)
    clock = time.strftime("%H:%M:%S", local)
    return ("<闹铃><开启>true</开启><日期>%s</日期><时间>%s</时间><自动删除>true</自动删除>"
            "<动作>%d</动作><类型>0</类型><时间间隔>0:0</时间间隔><地址>%s</地址>"
            "<开启提示>false</开启提示><文本></文本><音乐></音乐><图像></图像></闹铃>\n"
            % (date, clock, action, path))


class ProgramWithLogindTestCase(MockLogindTestCase):
    def setUp(self):
        super().setUp()
        self.work = tempfile.mkdtemp()
        self.app = os.path.join(self.work, "app")
        os.mkdir(self.app)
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

    def script(self, name):
        """A script in the program's folder that appends the moment it ran to name.log."""
        path = os.path.join(self.app, name + ".sh")
        with open(path, "w") as out:
            out.write('#!/bin/sh\ndate +%%s.%%N >>"%s/%s.log"\n' % (self.work, name))
        os.chmod(path, 0o755)
        return path

    def runs(self, name):
        """The moments the script `name` ran at."""
        path = os.path.join(self.work, name + ".log")
        return [float(run) for run in open(path).read().split()] if os.path.exists(path) else []

    def start_program(self, program, elements):
        """A copy of `program` on its own display, beside an alarm file of `elements`."""
        environment = self.environment()
        environment["DISPLAY"] = self.start_display()
        shutil.copy(program, os.path.join(self.app, "chengchuan-timer"))
        with open(os.path.join(self.app, "AlarmData.xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Root><配置 版本="1"/><闹铃列表>\n')
            out.writelines(elements)
            out.write("</闹铃列表></Root>\n")
        with open(os.path.join(self.work, "program.log"), "w") as log:
            self.processes.append(subprocess.Popen([os.path.join(self.app, "chengchuan-timer")],
                                                   env=environment, stdout=log, stderr=log))

    def power_offs(self):
        return [str(call[1]) for call in self.mock.GetCalls()].count("PowerOff")
