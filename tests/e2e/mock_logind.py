"""A test case with python3-dbusmock's logind template on a private system bus of its own
(DBUS_SYSTEM_BUS_ADDRESS points there), never the machine's own bus."""

import subprocess

import dbus
import dbusmock

MANAGER = "org.freedesktop.login1.Manager"


class MockLogindTestCase(dbusmock.DBusTestCase):
    @classmethod
    def setUpClass(cls):
        cls.start_system_bus()
        cls.dbus_con = cls.get_dbus(system_bus=True)

    def setUp(self):
        self.server, self.obj = self.spawn_server_template("logind", {}, stdout=subprocess.DEVNULL)
        self.mock = dbus.Interface(self.obj, dbusmock.MOCK_IFACE)

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
