"""A byte-level wire peer for the protocol tests.

Listens on a loopback port (printed on the first line), accepts one client
and answers every query message: first with a reply for a request nobody
made, then with the real reply written in two pieces.  Queries on
"admin.$cmd" get { ok: 1.0 }; others get { peer: "python", n: Int64(5) }.
Other operations get no answer.  Ends when the client closes.
"""
import socket
import struct
import sys
import time

import bson
from bson.int64 import Int64


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def reply(request_id, response_to, documents):
    body = struct.pack("<iqii", 0, 0, 0, len(documents)) + b"".join(bson.encode(d) for d in documents)
    return struct.pack("<iiii", 16 + len(body), request_id, response_to, 1) + body


def main():
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    print(server.getsockname()[1], flush=True)
    server.settimeout(30)
    conn, _ = server.accept()
    while True:
        header = read_exact(conn, 16)
        if header is None:
            break
        length, request_id, _, operation = struct.unpack("<iiii", header)
        body = read_exact(conn, length - 16)
        if body is None or operation != 2004:
            continue
        collection = body[4:body.index(b"\0", 4)].decode()
        if collection == "admin.$cmd":
            documents = [{"ok": 1.0}]
        else:
            documents = [{"peer": "python", "n": Int64(5)}]
        conn.sendall(reply(900, 12345, [{"stray": True}]))
        data = reply(901, request_id, documents)
        conn.sendall(data[:10])
        time.sleep(0.05)
        conn.sendall(data[10:])
    conn.close()


main()
