"""A real NUT server for tests: Debian's upsd with one dummy-ups driver per unit, run as the
current user from a temporary directory (NUT_CONFPATH, NUT_STATEPATH, a free port, foreground).
A unit's state changes when its .dev file is rewritten; dummy-ups reads it again on its next
poll, and set_unit waits until upsd serves the new state."""

import getpass
import os
import shutil
import socket
import subprocess
import tempfile
import time
from pathlib import Path

NUT_LIBEXEC = Path("/lib/nut")
# A safety net for a server that never comes up, not a measurement: every wait below ends as
# soon as its condition holds.
GIVE_UP_SECONDS = 60


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def dev_text(variables):
    return "".join(f"{name}: {value}\n" for name, value in variables.items())


def ask(port, line):
    """One request to the server; the reply's lines up to the end of its list or its one line."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(line.encode() + b"\n")
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
            text = data.decode(errors="replace")
            if text.endswith("\n") and (not text.startswith("BEGIN") or "\nEND LIST" in text):
                break
        return data.decode(errors="replace").splitlines()


def wait_for(condition, what):
    deadline = time.monotonic() + GIVE_UP_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError(f"gave up waiting for {what}")
        time.sleep(0.05)


class Upsd:
    def __init__(self, units):
        """units: {name: (description, {variable: value})}"""
        self.units = units
        self.dir = Path(tempfile.mkdtemp(prefix="sai-nut-"))
        self.conf = self.dir / "conf"
        self.state = self.dir / "state"
        self.port = free_port()
        self.processes = []
        self.logs = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def env(self):
        return dict(os.environ, NUT_CONFPATH=str(self.conf), NUT_STATEPATH=str(self.state))

    def start(self):
        self.conf.mkdir()
        self.state.mkdir(mode=0o700)
        user = getpass.getuser()
        ups_conf = f"user = {user}\npollinterval = 1\n"
        for name, (description, variables) in self.units.items():
            (self.conf / f"{name}.dev").write_text(dev_text(variables))
            ups_conf += (f"[{name}]\n  driver = dummy-ups\n  port = {self.conf / name}.dev\n"
                         f"  desc = \"{description}\"\n")
        (self.conf / "ups.conf").write_text(ups_conf)
        (self.conf / "upsd.conf").write_text(f"LISTEN 127.0.0.1 {self.port}\n")
        (self.conf / "upsd.users").write_text("")
        (self.conf / "nut.conf").write_text("MODE=standalone\n")
        for path in self.conf.iterdir():
            path.chmod(0o600)
        for name in self.units:
            self.spawn([NUT_LIBEXEC / "dummy-ups", "-a", name, "-u", user, "-D"], f"driver-{name}")
            wait_for(lambda n=name: (self.state / f"dummy-ups-{n}").exists(), f"driver {name}")
        self.spawn([NUT_LIBEXEC / "upsd", "-u", user, "-D"], "upsd")
        for name, (_, variables) in self.units.items():
            self.wait_status(name, variables.get("ups.status", ""))

    def spawn(self, argv, log_name):
        log = open(self.dir / f"{log_name}.log", "wb")
        self.logs.append(log)
        self.processes.append(subprocess.Popen([str(a) for a in argv], env=self.env(),
                                               stdout=log, stderr=subprocess.STDOUT))

    def served_status(self, name):
        try:
            lines = ask(self.port, f"GET VAR {name} ups.status")
        except OSError:
            return None
        return lines[0] if lines else None

    def wait_status(self, name, status):
        wait_for(lambda: self.served_status(name) == f'VAR {name} ups.status "{status}"',
                 f"{name} to report '{status}'")

    def set_unit(self, name, variables):
        dev = self.conf / f"{name}.dev"
        tmp = dev.with_suffix(".tmp")
        tmp.write_text(dev_text(variables))
        # dummy-ups notices a change by the file's time in whole seconds: two rewrites within
        # one second would look like none.
        previous = dev.stat().st_mtime
        stamp = max(time.time(), previous + 1)
        os.utime(tmp, (stamp, stamp))
        os.replace(tmp, dev)
        self.wait_status(name, variables.get("ups.status", ""))

    def stop(self):
        for p in reversed(self.processes):
            p.terminate()
        for p in self.processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        self.processes.clear()
        for log in self.logs:
            log.close()
        self.logs.clear()
        # SAI_KEEP_NUT_DIR=1 keeps the configuration and the servers' logs for a look afterwards.
        if not os.environ.get("SAI_KEEP_NUT_DIR"):
            shutil.rmtree(self.dir, ignore_errors=True)
