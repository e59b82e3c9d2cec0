#!/usr/bin/python3
"""The checker wakes at once when the computer resumes: logind's PrepareForSleep(false) on a
private system bus (python3-dbusmock's logind template), never the machine's own."""

import subprocess
import sys
import time
import unittest

import dbus
import dbusmock

PROBE = sys.argv.pop(1)
MANAGER = "org.freedesktop.login1.Manager"


class Resume(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()  # private bus; sets DBUS_SYSTEM_BUS_ADDRESS for us
        cls.dbus_con = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.server, self.obj = self.spawn_server_template("logind", {}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(self.obj, dbusmock.MOCK_IFACE)
        self.probe = subprocess.Popen([PROBE], stdout=subprocess.PIPE, text=True)
        line = self.probe.stdout.readline()
        self.assertTrue(line.startswith("sleeping "), line)
        self.assertGreater(int(line.split()[1]), 59000)  # nothing due: the next minute
        time.sleep(0.3)  # let it subscribe

    def tearDown(self):
        self.probe.kill()
        self.probe.wait()
        self.server.terminate()
        self.server.wait()

    def emit(self, going_to_sleep):
        self.mock.EmitSignal(MANAGER, "PrepareForSleep", "b", [dbus.Boolean(going_to_sleep)])

    def checked_within(self, seconds):
        try:
            self.probe.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return False
        return self.probe.stdout.read().strip() == "checked"

    def test_resume_checks_at_once(self):
        started = time.monotonic()
        self.emit(False)
        self.assertTrue(self.checked_within(5))
        self.assertLess(time.monotonic() - started, 1.0)

    def test_going_to_sleep_does_not_check(self):
        self.emit(True)
        self.assertFalse(self.checked_within(0.7))


if __name__ == "__main__":
    unittest.main(verbosity=2)
