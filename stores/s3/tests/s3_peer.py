#!/usr/bin/python3
"""Test peers for the object-store client.

  s3_peer.py capture LOG   HTTP peer on a loopback port (printed first) that
                           appends every request to LOG as a JSON line and
                           answers /status-NNN/... with status NNN,
                           /truncated/... with a 200 whose body ends before
                           its length, anything else with 200 and a
                           three-chunk body.
  s3_peer.py list PORT BUCKET            keys of a bucket, one per line
  s3_peer.py get PORT BUCKET KEY         an object's body on stdout
  s3_peer.py delete PORT BUCKET KEY      removes an object
The last three sign their requests (V2, key pair S3RVER/S3RVER).
"""
import base64, hashlib, hmac, http.client, http.server, json, sys, urllib.parse
import xml.etree.ElementTree as ET
from email.utils import formatdate

ACCESS = SECRET = "S3RVER"


def signed(port, method, bucket, key="", query=""):
    resource = "/" + urllib.parse.quote(bucket, safe="")
    if key:
        resource += "/" + urllib.parse.quote(key, safe="/")
    date = formatdate(usegmt=True)
    sig = base64.b64encode(hmac.new(SECRET.encode(), f"{method}\n\n\n{date}\n{resource}".encode(),
                                    hashlib.sha1).digest()).decode()
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
    conn.request(method, resource + query, headers={"Date": date, "Authorization": f"AWS {ACCESS}:{sig}"})
    resp = conn.getresponse()
    body = resp.read()
    if resp.status >= 300:
        sys.exit(f"{method} {resource}: {resp.status} {body!r}")
    return body


class Capture(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.record()
        parts = self.path.split("/")
        if len(parts) > 1 and parts[1].startswith("status-"):
            status = int(parts[1][7:])
            body = b"refused"
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if len(parts) > 1 and parts[1] == "truncated":
            # Promises more than it sends, then hangs up.
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"only part")
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for chunk in (b"one,", b"two,", b"three"):
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")

    def do_PUT(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.record(self.rfile.read(length).decode("utf-8", "replace"))
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def record(self, body=None):
        with open(self.server.log, "a") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "headers": {k: v for k, v in self.headers.items()}, "body": body}) + "\n")

    def log_message(self, *args):
        pass


def main():
    cmd = sys.argv[1]
    if cmd == "capture":
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Capture)
        server.log = sys.argv[2]
        print(server.server_address[1], flush=True)
        server.serve_forever()
    port, bucket = int(sys.argv[2]), sys.argv[3]
    if cmd == "list":
        root = ET.fromstring(signed(port, "GET", bucket))
        for el in root.iter():
            if el.tag.endswith("}Key") or el.tag == "Key":
                print(el.text)
    elif cmd == "get":
        sys.stdout.buffer.write(signed(port, "GET", bucket, sys.argv[4]))
    elif cmd == "delete":
        signed(port, "DELETE", bucket, sys.argv[4])


main()
