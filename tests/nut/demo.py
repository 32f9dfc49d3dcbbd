"""Starts a real NUT server with three simulated units in different states, prints what the
command-line check says about them, and keeps the server running (with the application open
when there is a display) until interrupted. Used by scripts/demo."""

import argparse
import os
import signal
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from upsd_harness import Upsd  # noqa: E402

UNITS = {
    "sala-tri": ("Three-phase 20 kVA, overloaded",
                 {"ups.mfr": "Orvane", "ups.model": "OV-VF3113-20K-V.10", "ups.status": "OL OVER",
                  "ups.load": "128", "input.voltage": "231", "output.voltage": "230",
                  "battery.charge": "100", "ups.temperature": "31"}),
    "oficina": ("Online 2K on battery, low",
                {"ups.mfr": "Orvane", "ups.model": "OV-VF-2K-LCD-V.10",
                 "ups.status": "OB DISCHRG LB", "ups.load": "45", "battery.charge": "12",
                 "battery.runtime": "180"}),
    "recepcion": ("Line interactive, normal",
                  {"ups.mfr": "Orvane", "ups.model": "OV-MRV-850LCD", "ups.status": "OL CHRG",
                   "ups.load": "22", "battery.charge": "97"}),
}


def stop_on_terminate(*_):
    raise KeyboardInterrupt


def main():
    signal.signal(signal.SIGTERM, stop_on_terminate)
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--lang", default="es")
    options = parser.parse_args()
    with Upsd(UNITS) as server:
        address = f"127.0.0.1:{server.port}"
        print(f"NUT server with {len(UNITS)} units at {address} (files in {server.dir})")
        print(f"$ {options.program} --check-all {address} --lang {options.lang}")
        subprocess.run([options.program, "--check-all", address, "--lang", options.lang])
        if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
            print(f"Opening the application; add the server {address} in its connected units.")
            subprocess.run([options.program])
        else:
            print("No display: the server keeps running until Ctrl+C.")
            try:
                signal.pause()
            except KeyboardInterrupt:
                pass


if __name__ == "__main__":
    main()
