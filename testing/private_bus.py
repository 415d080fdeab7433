"""A private D-Bus bus daemon of the session kind for a test script, started
as private-bus.h starts one for the C and C++ tests: on a socket of its own,
so that a test never talks to the desktop's buses.

    with PrivateBus():
        ...  # DBUS_SESSION_BUS_ADDRESS names the private bus

The programs the script starts inherit the address, and with it
TEST_SUPPORT_PRIVATE_BUS, which tells a test program that the bus in its
environment is a private one that it may use instead of starting its own."""

import os
import subprocess


class PrivateBus:
    def __init__(self, program="dbus-daemon"):
        self.program = program
        self.daemon = None
        self.address = None

    def __enter__(self):
        self.daemon = subprocess.Popen(
            [self.program, "--session", "--nofork", "--print-address=1", "--address=unix:tmpdir=/tmp"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.daemon.stdout.close()
        if not self.address:
            self.daemon.wait()
            raise RuntimeError("the bus daemon printed no address")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        os.environ["TEST_SUPPORT_PRIVATE_BUS"] = self.address
        return self

    def __exit__(self, *exc):
        self.daemon.terminate()
        self.daemon.wait()
        return False
