"""The command-line check (--check, --check-all) against Debian's real upsd with dummy-ups units,
and the NUT client against servers that misbehave. Run by ctest:

  python3 tests/nut/test_check.py --program build/sai-tools-orvane
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import hostile_server as hostile  # noqa: E402
from upsd_harness import Upsd, free_port  # noqa: E402

PROGRAM = None
# No display: the check must not need one. A profile of its own: what the window remembers is
# read from there.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
ENV["XDG_DATA_HOME"] = tempfile.mkdtemp(prefix="sai-check-profile-")
CHOICES = Path(ENV["XDG_DATA_HOME"]) / "com.orvane.saivelquor" / "connected-units.json"

OVERLOADED = {"ups.model": "OV-VF3113-20K-V.10", "ups.status": "OL OVER", "ups.load": "130"}
LOW_BATTERY = {"ups.model": "OV-VF-2K-LCD-V.10", "ups.status": "OB DISCHRG LB"}
NORMAL = {"ups.model": "OV-MRV-850LCD", "ups.status": "OL CHRG"}
MYSTERY = {"ups.model": "Mystery 3000", "ups.status": "OL"}


def run(*args):
    """The program's exit status, standard output and standard error."""
    done = subprocess.run([PROGRAM, *args], capture_output=True, text=True, env=ENV)
    return done.returncode, done.stdout, done.stderr


def run_measured(*args):
    """Like run, with the child's peak resident memory (KiB) from its own resource usage."""
    process = subprocess.Popen([PROGRAM, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=ENV)
    out = process.stdout.read()
    _, wait_status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(wait_status)
    process.stdout.close()
    return process.returncode, out.decode(), usage.ru_maxrss


class RealUpsd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Upsd({
            "over": ("Three-phase rack", OVERLOADED),
            "lowbat": ("Online 2K", LOW_BATTERY),
            "fine": ("Office", NORMAL),
            "mystery": ("Unknown maker", MYSTERY),
        })
        cls.server.start()
        cls.addClassCleanup(cls.server.stop)

    def check(self, unit, *extra):
        return run("--check", f"{unit}@127.0.0.1:{self.server.port}", *extra)

    def test_each_unit_gets_its_line_and_status(self):
        cases = [
            ("over", "en", 1, ["WARNING over@", "OV-VF3113-20K-V.10", "overload", "[Warning]"]),
            ("over", "es", 1, ["sobrecarga", "[Advertencia]", "en red"]),
            ("over", "pt", 1, ["sobrecarga", "[Aviso]", "em rede"]),
            ("lowbat", "en", 2, ["CRITICAL lowbat@", "on battery, discharging, low battery",
                                 "[Major]"]),
            ("fine", "en", 0, ["OK fine@", "OV-MRV-850LCD", "on mains, charging",
                               "diagnoses: none"]),
            ("mystery", "en", 3, ["UNKNOWN mystery@", "model not recognised: \"Mystery 3000\""]),
        ]
        for unit, lang, status, words in cases:
            with self.subTest(unit=unit, lang=lang):
                code, out, _ = self.check(unit, "--lang", lang)
                self.assertEqual(code, status, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                for word in words:
                    self.assertIn(word, out)

    def test_an_unknown_unit_is_unknown_with_its_reason(self):
        code, out, _ = self.check("nosuch", "--lang", "en")
        self.assertEqual(code, 3)
        self.assertIn("UNKNOWN nosuch@", out)
        self.assertIn("unit unknown to the server", out)

    def test_check_all_gives_one_line_per_unit_and_the_worst_status(self):
        code, out, _ = run("--check-all", f"127.0.0.1:{self.server.port}", "--lang", "en")
        self.assertEqual(code, 2, out)
        lines = out.splitlines()
        self.assertEqual(sorted(line.split()[1].split("@")[0] for line in lines),
                         ["fine", "lowbat", "mystery", "over"])

    def test_json_carries_the_same_findings(self):
        code, out, _ = run("--check-all", f"127.0.0.1:{self.server.port}", "--json")
        document = json.loads(out)
        self.assertEqual(document["status"], code)
        units = {u["unit"]: u for u in document["units"]}
        self.assertEqual(units["over"]["diagnoses"][0]["ref"], "codigos_alerta/09")
        self.assertEqual(units["over"]["flags"], ["OL", "OVER"])
        self.assertEqual(units["mystery"]["status"], 3)

    def test_the_window_s_language_and_picked_model_are_used(self):
        """Without --lang the language last chosen in the window speaks; a model the user picked
        for an unrecognised unit is read as that model. A damaged file is ignored."""
        CHOICES.parent.mkdir(parents=True, exist_ok=True)
        self.addCleanup(CHOICES.unlink, missing_ok=True)
        server = f"127.0.0.1:{self.server.port}"
        CHOICES.write_text(json.dumps({"lang": "pt", "models": {f"{server}/mystery": "OV-MRV-850LCD"}}))
        code, out, _ = self.check("mystery")
        self.assertEqual(code, 0, out)
        self.assertIn("modelo OV-MRV-850LCD", out)
        self.assertIn("em rede", out)
        self.assertIn("sobrecarga", self.check("over")[1])
        self.assertIn("overload", self.check("over", "--lang", "en")[1])
        CHOICES.write_text('{"lang": ["pt"], "models": {"x": 1')
        code, out, _ = self.check("mystery")
        self.assertEqual(code, 3, out)
        self.assertIn("modelo no reconocido", out)

    def test_a_rewritten_dev_file_changes_the_verdict(self):
        self.assertEqual(self.check("fine")[0], 0)
        self.server.set_unit("fine", dict(NORMAL, **{"ups.status": "OB DISCHRG LB"}))
        self.addCleanup(self.server.set_unit, "fine", NORMAL)
        code, out, _ = self.check("fine", "--lang", "en")
        self.assertEqual(code, 2, out)
        self.assertIn("BATTERY bar blinking on battery", out)


class WithoutServer(unittest.TestCase):
    def test_an_unreachable_server_is_unknown(self):
        code, out, _ = run("--check", f"ups@127.0.0.1:{free_port()}")
        self.assertEqual(code, 3)
        self.assertIn("server unreachable", out)

    def test_help_lists_the_exit_statuses(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        for word in ["--check UNIT@HOST[:PORT]", "--check-all", "--json", "0 OK", "1 WARNING",
                     "2 CRITICAL", "3 UNKNOWN"]:
            self.assertIn(word, out)

    def test_mistakes_in_the_options_are_unknown(self):
        for args in (["--check", "noserver"], ["--check", "u@h:99999"], ["--check-all"],
                     ["--check-all", "h", "--lang", "fr"], ["--check-all", "h", "--verbose"]):
            with self.subTest(args=args):
                code, out, _ = run(*args)
                self.assertEqual(code, 3, out)
                self.assertTrue(out.startswith("UNKNOWN - "), out)


class HostileServers(unittest.TestCase):
    # Growth over the program's own footprint that any server may cause; the endless line alone
    # offers 32 MiB and the long list 50 000 units.
    ALLOWED_GROWTH_KIB = 16 * 1024

    @classmethod
    def setUpClass(cls):
        # The program's footprint with no server to talk to: its libraries and the catalogue.
        code, _, cls.baseline = run_measured("--check-all", f"127.0.0.1:{free_port()}")
        assert code == 3

    def test_each_misbehaviour_ends_with_its_message_and_bounded_memory(self):
        cases = [
            (hostile.endless_line, "longer than 64 KiB"),
            (hostile.drip_feed, "no complete reply in time"),
            (hostile.http_server, "does not speak NUT"),
            (hostile.garbage, "does not speak NUT"),
            (hostile.disconnect_mid_list, "closed the connection"),
            (hostile.too_many_units, "larger than the client keeps"),
        ]
        for behaviour, message in cases:
            with self.subTest(behaviour.__name__), hostile.HostileServer(behaviour) as server:
                code, out, peak = run_measured("--check-all", f"127.0.0.1:{server.port}")
                self.assertEqual(code, 3, out)
                self.assertIn(message, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                self.assertLess(peak - self.baseline, self.ALLOWED_GROWTH_KIB)

    def test_thousands_of_units_are_all_read(self):
        with hostile.HostileServer(hostile.many_units(3000)) as server:
            code, out, peak = run_measured("--check-all", f"127.0.0.1:{server.port}")
        self.assertEqual(code, 0)
        self.assertEqual(len(out.splitlines()), 3000)
        self.assertTrue(all(line.startswith("OK u") for line in out.splitlines()))
        self.assertLess(peak - self.baseline, self.ALLOWED_GROWTH_KIB)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    options, rest = parser.parse_known_args()
    PROGRAM = str(Path(options.program).resolve())
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
