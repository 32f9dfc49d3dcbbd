"""A site of simulated units for the fleet benchmark: SERVERS NUT servers of UNITS units each,
answering LIST UPS and LIST VAR like upsd. Every unit's state and readings change at each poll
(readings at every poll; the state of about one unit in twelve, some overloaded, on battery or
low, the rest normal), as a site's units change. Prints
the ports on one line and serves until its input ends.

  python3 tests/nut/fleet_server.py SERVERS UNITS"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from hostile_server import HostileServer  # noqa: E402

STATES = ["OL", "OL CHRG", "OL", "OL OVER", "OL", "OB DISCHRG", "OL", "OB DISCHRG LB", "OL", "OL"]
MODELS = ["OV-VF3113-20K-V.10", "OV-MRV-850LCD", "OV-VF-2K-LCD-V.10", "OV-KBX-600"]


def site(units):
    polls = {}

    def serve(conn):
        reader = conn.makefile("rb")
        for raw in reader:
            line = raw.decode().strip()
            if line == "LIST UPS":
                body = "".join(f'UPS u{i:03d} "Rack {i // 8}, unit {i}"\n' for i in range(units))
                conn.sendall(f"BEGIN LIST UPS\n{body}END LIST UPS\n".encode())
            elif line.startswith("LIST VAR "):
                unit = line.split()[2].strip('"')
                n = polls[unit] = polls.get(unit, 0) + 1
                i = int(unit[1:])
                conn.sendall((
                    f"BEGIN LIST VAR {unit}\n"
                    f'VAR {unit} ups.model "{MODELS[i % len(MODELS)]}"\n'
                    f'VAR {unit} ups.status "{STATES[((n + i) // 12 + i) % len(STATES)]}"\n'
                    f'VAR {unit} ups.load "{30 + (i * 7 + n) % 80}"\n'
                    f'VAR {unit} input.voltage "{228 + (i + n) % 5}.{n % 10}"\n'
                    f'VAR {unit} battery.charge "{100 - (n % 40)}"\n'
                    f'VAR {unit} battery.runtime "{1800 - n % 600}"\n'
                    f"END LIST VAR {unit}\n").encode())
            else:
                conn.sendall(b"ERR UNKNOWN-COMMAND\n")

    return serve


def main():
    servers, units = int(sys.argv[1]), int(sys.argv[2])
    running = [HostileServer(site(units)).__enter__() for _ in range(servers)]
    print(" ".join(str(s.port) for s in running), flush=True)
    sys.stdin.read()
    for s in running:
        s.__exit__()


if __name__ == "__main__":
    main()
