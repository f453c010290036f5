#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs one check script against the real datum binary on a private desktop.

The X display and its window manager come from tests/support/x_session.sh,
which runs this script; here come a private D-Bus session bus, the
accessibility bus (at-spi-bus-launcher) and its registry. Every process
started here carries a marker in its environment; on the way out each of them
is ended by its process id, whether the check passed, failed or ran out of time.

Usage: x_session.sh desktop_session.py DATUM_BINARY CHECK_SCRIPT [FILE_NAME]
With FILE_NAME the program runs from a copy of the binary of that name.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

STARTUP_SECONDS = 20
CHECK_SECONDS = 120
MARKER = "DATUM_A11Y_SESSION"


class Session:
    def __init__(self):
        self.env = dict(os.environ)
        self.env[MARKER] = uuid.uuid4().hex
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # A home of its own: the accessibility bus puts its socket in the runtime
        # directory, and no setting of the user's reaches the desktop.
        self.home = tempfile.mkdtemp(prefix="datum-a11y-")
        os.chmod(self.home, 0o700)
        for variable in ("HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            self.env[variable] = self.home
        self.children = []

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, start_new_session=True,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.children.append(process)
        return process

    def start_session_bus(self):
        read_end, write_end = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    "--print-address=%d" % write_end], pass_fds=(write_end,),
                   stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "the session bus address")

    def start_accessibility_bus(self):
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stderr=subprocess.DEVNULL)
        # Clients find the bus through the launcher. Qt ignores a bus given in
        # AT_SPI_BUS_ADDRESS until its accessibility is switched on again, so
        # the address is not handed on in the environment.
        address = wait_for(lambda: bus_address(self.env), "the accessibility bus")
        self.start(["/usr/libexec/at-spi2-registryd", "--use-gnome-session"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: registry_running(address, self.env), "the accessibility registry")

    def marked_processes(self):
        """Process ids that carry this session's marker, the bus's own children included."""
        marker = ("%s=%s" % (MARKER, self.env[MARKER])).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as environ:
                    if marker in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    def stop(self):
        for process in reversed(self.children):
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 5
        for process in self.children:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
        for pid in self.marked_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for process in self.children:
            try:
                process.wait(2)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.home, ignore_errors=True)


def read_line(fd, what):
    """Reads one line from a pipe, giving up after the startup time."""
    deadline = time.monotonic() + STARTUP_SECONDS
    data = b""
    os.set_blocking(fd, False)
    while b"\n" not in data:
        if time.monotonic() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.05)
            continue
        if not chunk:
            raise RuntimeError("no " + what)
        data += chunk
    os.close(fd)
    return data.split(b"\n")[0].decode().strip()


def wait_for(probe, what):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def quiet_output(argv, env):
    try:
        done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=5)
    except subprocess.TimeoutExpired:
        return ""
    return done.stdout if done.returncode == 0 else ""


def bus_address(env):
    # Asking before the launcher owns its name would have the bus start a second one.
    owner = quiet_output(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                          "string:org.a11y.Bus"], env)
    if "boolean true" not in owner:
        return ""
    reply = quiet_output(["dbus-send", "--session", "--print-reply=literal",
                          "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env)
    return reply.strip()


def registry_running(address, env):
    reply = quiet_output(["dbus-send", "--bus=" + address, "--print-reply",
                          "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.atspi.Registry"],
                         env)
    return "boolean true" in reply


def main():
    datum, check = sys.argv[1], sys.argv[2]
    session = Session()
    # A termination from outside still ends everything this session started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(124))
    try:
        if not session.env.get("DISPLAY"):
            print("no DISPLAY: run this under tests/support/x_session.sh")
            return 1
        session.start_session_bus()
        session.start_accessibility_bus()
        # Qt serves AT-SPI without waiting for a screen reader to ask; the Dutch
        # locale gives the calendar Dutch month and day names, like the dialog.
        app_env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                       QT_QPA_PLATFORM="xcb", LC_ALL="nl_NL.UTF-8")
        session.env = app_env
        if len(sys.argv) > 3:
            copy = os.path.join(session.home, sys.argv[3])
            shutil.copy2(datum, copy)
            datum = copy
        app = session.start([datum])
        try:
            checked = subprocess.run(["/usr/bin/python3", check, str(app.pid)], env=app_env,
                                     timeout=CHECK_SECONDS)
        except subprocess.TimeoutExpired:
            print("the check did not finish within %d seconds" % CHECK_SECONDS)
            return 1
        if checked.returncode != 0:
            return checked.returncode
        try:
            status = app.wait(10)
        except subprocess.TimeoutExpired:
            print("datum did not end after the check pressed OK")
            return 1
        if status != 0:
            print("datum ended with status %d" % status)
            return 1
        return 0
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
