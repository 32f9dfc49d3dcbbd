"""A real NUT server for a test written in another language: reads the units as JSON
({name: [description, {variable: value}]}) from its argument, prints "PORT <n>" once upsd serves
them, then takes "SET <name> <json variables>" lines on standard input (answering "OK" once the
new state is served) and stops the server when its input ends."""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from upsd_harness import Upsd  # noqa: E402


def main():
    units = {name: (description, variables) for name, (description, variables) in json.loads(sys.argv[1]).items()}
    with Upsd(units) as server:
        print(f"PORT {server.port}", flush=True)
        for line in sys.stdin:
            command, _, rest = line.strip().partition(" ")
            if command == "SET":
                name, _, variables = rest.partition(" ")
                server.set_unit(name, json.loads(variables))
                print("OK", flush=True)


if __name__ == "__main__":
    main()
