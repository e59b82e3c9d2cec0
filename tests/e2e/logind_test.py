#!/usr/bin/python3
"""The Linux shutdown backend speaks to systemd-logind: checked against python3-dbusmock's
logind template on a private system bus, never the machine's own."""

import os
import subprocess
import sys
import unittest

import dbus
import dbusmock

REQUEST = sys.argv.pop(1)


class LogindRequests(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()  # private bus; sets DBUS_SYSTEM_BUS_ADDRESS for us
        cls.dbus_con = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.server, self.obj = self.spawn_server_template("logind", {}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(self.obj, dbusmock.MOCK_IFACE)

    def tearDown(self):
        self.server.terminate()
        self.server.wait()

    def request(self, flags, **env):
        environment = dict(os.environ, CHENGCHUAN_MOCK_SYSTEM_BUS="1", **env)
        environment.pop("XDG_SESSION_ID", None) if "XDG_SESSION_ID" not in env else None
        result = subprocess.run([REQUEST, str(flags)], env=environment, capture_output=True,
                                text=True, timeout=30)
        return result.returncode, [(str(c[1]), [a for a in c[2]]) for c in self.mock.GetCalls()]

    def test_each_action_makes_one_logind_call(self):
        cases = [
            (0x0C, {}, ("PowerOff", [False])),
            (0x06, {}, ("Reboot", [False])),
            (0x01, {}, ("PowerOff", [False])),
            (0x04, {"XDG_SESSION_ID": "c7"}, ("TerminateSession", ["c7"])),
            (0x00, {}, ("TerminateSession", ["auto"])),
        ]
        for flags, env, expected in cases:
            with self.subTest(flags=flags):
                self.mock.ClearCalls()
                code, calls = self.request(flags, **env)
                self.assertEqual(code, 0)
                self.assertEqual(calls, [expected])

    def test_a_refused_request_reports_false(self):
        self.mock.AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                            'raise dbus.exceptions.DBusException("no", name="org.freedesktop.DBus.Error.AccessDenied")')
        code, _ = self.request(0x0C)
        self.assertEqual(code, 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
