"""A small TCP server that misbehaves in one chosen way, for the client's hostile cases. It
answers every connection the same way until closed; the behaviours are plain functions of the
connected socket, so a case is a line in the table of the tests."""

import socket
import threading
import time

MIB = 1024 * 1024


def endless_line(conn):
    chunk = b"A" * 65536
    for _ in range(512):  # up to 32 MiB offered, far beyond the client's line limit
        conn.sendall(chunk)


def drip_feed(conn):
    conn.recv(4096)
    for byte in b"BEGIN LIST UPS\nUPS a \"slow\"\n" * 100:
        conn.sendall(bytes([byte]))
        time.sleep(0.2)


def http_server(conn):
    conn.recv(4096)
    conn.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")


def garbage(conn):
    conn.recv(4096)
    conn.sendall(bytes(range(256)) + b"\n")


def disconnect_mid_list(conn):
    conn.recv(4096)
    conn.sendall(b"BEGIN LIST UPS\nUPS a \"first\"\nUPS b \"sec")


def too_many_units(conn):
    conn.recv(4096)
    conn.sendall(b"BEGIN LIST UPS\n")
    batch = b"".join(b'UPS u%d "unit"\n' % i for i in range(1000))
    for _ in range(50):  # 50 000 units offered
        conn.sendall(batch)
    conn.sendall(b"END LIST UPS\n")


def many_units(count):
    """A well-behaved server with `count` units, each reporting a normal state."""

    def serve(conn):
        reader = conn.makefile("rb")
        for raw in reader:
            line = raw.decode().strip()
            if line == "LIST UPS":
                body = "".join(f'UPS u{i} "unit {i}"\n' for i in range(count))
                conn.sendall(f"BEGIN LIST UPS\n{body}END LIST UPS\n".encode())
            elif line.startswith("LIST VAR "):
                unit = line.split()[2].strip('"')
                conn.sendall(
                    (f"BEGIN LIST VAR {unit}\n"
                     f'VAR {unit} ups.model "OV-MRV-850LCD"\n'
                     f'VAR {unit} ups.status "OL CHRG"\n'
                     f"END LIST VAR {unit}\n").encode())
            else:
                conn.sendall(b"ERR UNKNOWN-COMMAND\n")

    return serve


class HostileServer:
    def __init__(self, behaviour):
        self.behaviour = behaviour
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen()
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.serve, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.listener.close()

    def serve(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()

    def handle(self, conn):
        with conn:
            try:
                self.behaviour(conn)
            except OSError:
                pass  # the client hung up, as it should with a server like this
