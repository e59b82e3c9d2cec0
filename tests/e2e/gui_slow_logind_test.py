#!/usr/bin/python3
"""The real program on a virtual display and a mock logind on a private system bus (never the
machine's own) whose PowerOff takes 10 s to answer. A power-off alarm fires, and alarms due
2, 4 and 6 s after it each run their script once, in their own second: waiting for logind's
answer holds up no pass. logind is asked exactly once."""

import sys
import time
import unittest

from mock_logind import MANAGER
from program_on_display import ProgramWithLogindTestCase, alarm_element

PROGRAM = sys.argv.pop(1)


class SlowLogind(ProgramWithLogindTestCase):
    def setUp(self):
        super().setUp()
        self.mock.AddMethod(MANAGER, "PowerOff", "b", "", "import time; time.sleep(10)")

    def test_later_alarms_fire_in_their_seconds_while_logind_takes_10_s(self):
        first = int(time.time()) + 5
        elements = [alarm_element(first, 1, "")]
        for delay in (2, 4, 6):
            elements.append(alarm_element(first + delay, 5, self.script("after%d" % delay)))
        self.start_program(PROGRAM, elements)
        while time.time() < first + 8:
            time.sleep(0.2)

        for delay in (2, 4, 6):
            with self.subTest(delay=delay):
                runs = self.runs("after%d" % delay)
                self.assertEqual(len(runs), 1, "script %d s after ran %d times" % (delay, len(runs)))
                self.assertEqual(int(runs[0]), first + delay)
                print("alarm %d s after the power-off: %.3f s into its second"
                      % (delay, runs[0] % 1))
        self.assertEqual(self.power_offs(), 1, self.mock.GetCalls())


if __name__ == "__main__":
    unittest.main(verbosity=2)
