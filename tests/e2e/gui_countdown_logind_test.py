#!/usr/bin/python3
"""The real program on a virtual display and a mock logind on a private system bus (never the
machine's own), with a countdown of 4 s before an unattended power action set in Options.ini
beside the alarm file. A power-off alarm without a reminder fires: the file shows it handled
at once, an alarm due 2 s later runs its script in its own second meanwhile, logind is not
asked before the time runs out and is asked exactly once after it."""

import os
import sys
import time
import unittest

from program_on_display import ProgramWithLogindTestCase, alarm_element

PROGRAM = sys.argv.pop(1)


def wait_until(moment):
    while time.time() < moment:
        time.sleep(0.1)


class CountdownBeforePowerOff(ProgramWithLogindTestCase):
    def test_the_power_off_waits_for_its_countdown_and_other_alarms_fire_meanwhile(self):
        with open(os.path.join(self.app, "Options.ini"), "w") as out:
            out.write("[Options]\nPowerCountdown=4\n")
        first = int(time.time()) + 5
        self.start_program(PROGRAM, [alarm_element(first, 1, ""),
                                     alarm_element(first + 2, 5, self.script("meanwhile"))])
        due = "<时间>%s</时间>" % time.strftime("%H:%M:%S", time.localtime(first))

        wait_until(first + 1.5)
        with open(os.path.join(self.app, "AlarmData.xml"), encoding="utf-8") as alarms:
            self.assertNotIn(due, alarms.read(), "the fired alarm is not saved as handled")
        wait_until(first + 3)
        self.assertEqual(self.power_offs(), 0, "logind was asked before the countdown ran out")
        runs = self.runs("meanwhile")
        self.assertEqual(len(runs), 1, "the alarm during the countdown ran %d times" % len(runs))
        self.assertEqual(int(runs[0]), first + 2)
        wait_until(first + 7)
        self.assertEqual(self.power_offs(), 1, self.mock.GetCalls())


if __name__ == "__main__":
    unittest.main(verbosity=2)
