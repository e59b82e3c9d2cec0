#!/usr/bin/python3
"""The Linux shutdown backend speaks to systemd-logind: checked against python3-dbusmock's
logind template on a private system bus, never the machine's own."""

import os
import subprocess
import sys
import unittest

from mock_logind import MockLogindTestCase

REQUEST = sys.argv.pop(1)


class LogindRequests(MockLogindTestCase):
    def request(self, *arguments, **env):
        environment = dict(os.environ, CHENGCHUAN_MOCK_SYSTEM_BUS="1", **env)
        environment.pop("XDG_SESSION_ID", None) if "XDG_SESSION_ID" not in env else None
        result = subprocess.run([REQUEST, *arguments], env=environment, capture_output=True,
                                text=True, timeout=30)
        return result.returncode, result.stdout

    def calls(self):
        return [(str(c[1]), [a for a in c[2]]) for c in self.mock.GetCalls()]

    def test_each_action_makes_one_logind_call(self):
        # Forced or not, logind's non-interactive calls are the same.
        cases = [
            (["poweroff", "--force"], {}, ("PowerOff", [False])),
            (["poweroff"], {}, ("PowerOff", [False])),
            (["restart", "--force"], {}, ("Reboot", [False])),
            (["logoff", "--force"], {"XDG_SESSION_ID": "c7"}, ("TerminateSession", ["c7"])),
            (["logoff"], {}, ("TerminateSession", ["auto"])),
        ]
        for arguments, env, expected in cases:
            with self.subTest(arguments=arguments):
                self.mock.ClearCalls()
                code, _ = self.request(*arguments, **env)
                self.assertEqual(code, 0)
                self.assertEqual(self.calls(), [expected])

    def test_a_refused_request_reports_loginds_reason(self):
        self.mock.AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                            'raise dbus.exceptions.DBusException("Access denied by policy 澄川", '
                            'name="org.freedesktop.DBus.Error.AccessDenied")')
        code, output = self.request("poweroff", "--force")
        self.assertEqual(code, 1)
        self.assertEqual(output.strip(), "refused: Access denied by policy 澄川")

    def test_without_logind_the_bus_says_why(self):
        self.server.terminate()
        self.server.wait()
        self.server = subprocess.Popen(["true"])  # tearDown has something to stop
        code, output = self.request("restart")
        self.assertEqual(code, 1)
        self.assertTrue(output.startswith("refused: "), output)
        self.assertGreater(len(output.strip()), len("refused: "), output)


if __name__ == "__main__":
    unittest.main(verbosity=2)
