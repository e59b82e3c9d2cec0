#!/usr/bin/python3
"""The checker and logind, on a private system bus (python3-dbusmock's logind template), never
the machine's own: it wakes at once when the computer resumes (PrepareForSleep(false)), and a
power-off that logind refuses is reported with logind's reason while the alarm is still
switched off and saved."""

import os

import subprocess
import sys
import time
import unittest

import dbus

from mock_logind import MANAGER, MockLogindTestCase

PROBE = sys.argv.pop(1)
CHECKER = sys.argv.pop(1)


class CheckerAndLogind(MockLogindTestCase):
    def setUp(self):
        super().setUp()
        self.probe = subprocess.Popen([PROBE], stdout=subprocess.PIPE, text=True)
        line = self.probe.stdout.readline()
        self.assertTrue(line.startswith("sleeping "), line)
        self.assertGreater(int(line.split()[1]), 59000)  # nothing due: the next minute
        time.sleep(0.3)  # let it subscribe

    def tearDown(self):
        self.probe.kill()
        self.probe.wait()
        super().tearDown()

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

    def test_a_refused_power_off_is_reported_with_loginds_reason(self):
        self.mock.AddMethod(MANAGER, "PowerOff", "b", "",
                            'raise dbus.exceptions.DBusException("Access denied by policy 澄川", '
                            'name="org.freedesktop.DBus.Error.AccessDenied")')
        environment = dict(os.environ, CHENGCHUAN_MOCK_SYSTEM_BUS="1")
        result = subprocess.run([CHECKER], env=environment, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        notices = [line for line in lines if line.startswith("notice: ")]
        self.assertEqual(len(notices), 1, lines)
        self.assertIn("Access denied by policy 澄川", notices[0])
        self.assertIn("12:30:00", notices[0])
        self.assertIn("enabled: false", lines)
        calls = [str(call[1]) for call in self.mock.GetCalls()]
        self.assertEqual(calls.count("PowerOff"), 1, calls)


if __name__ == "__main__":
    unittest.main(verbosity=2)
