#!/usr/bin/python3
"""HTTP peer for the document-database client's tests.

Prints its loopback port, then serves:
  /status/NNN      status NNN with reason "Peer says NNN" and an error body
  /empty           200 with an empty body
  /badjson         200 with a body that is not JSON
  /array           200 with a JSON array
  /_replicate      202 with {"ok": false}; the request body is recorded
  /basic/...       needs Basic credentials user:secret, else 401
  /hostile/KIND/...  replies no client should take whole: "deep" (a 2 MB
                   array nested a million levels), "numbers" (a 40 MB array
                   of numbers), "members" (a 38 MB object of 3.3 million
                   members), "object" (an object where an array is read),
                   "endless" (a chunked body that never ends), "huge" (a
                   1 GiB Content-Length, sent until the client goes)
  anything else    200 {"ok": true}
Every request is appended to LOG as a JSON line with its method, path,
headers, body, and for OAuth-signed requests whether the signature checks
out against the secrets "csecret" and "tsecret".
"""
import base64, hashlib, hmac, http.server, json, sys, urllib.parse


def pct(s):
    return urllib.parse.quote(s, safe="~-._")


def oauth_valid(method, host, path, header):
    params = {}
    for part in header[len("OAuth "):].split(", "):
        name, _, value = part.partition("=")
        params[urllib.parse.unquote(name)] = urllib.parse.unquote(value.strip('"'))
    signature = params.pop("oauth_signature", "")
    url = urllib.parse.urlsplit("http://" + host + path)
    for k, v in urllib.parse.parse_qsl(url.query, keep_blank_values=True):
        params[k] = v
    norm = "&".join(f"{pct(k)}={pct(v)}" for k, v in sorted(params.items()))
    base = "&".join([method, pct(f"http://{url.netloc}{url.path}"), pct(norm)])
    key = f"{pct('csecret')}&{pct('tsecret')}".encode()
    expected = base64.b64encode(hmac.new(key, base.encode(), hashlib.sha1).digest()).decode()
    return expected == signature


class Peer(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace") if length else None
        auth = self.headers.get("Authorization", "")
        entry = {"method": self.command, "path": self.path, "headers": dict(self.headers.items()),
                 "body": body}
        if auth.startswith("OAuth "):
            entry["oauth_valid"] = oauth_valid(self.command, self.headers["Host"], self.path, auth)
        with open(self.server.log, "a") as f:
            f.write(json.dumps(entry) + "\n")
        path = self.path.split("?")[0].rstrip("/")
        if path.startswith("/status/"):
            code = int(path.split("/")[2])
            return self.reply(code, b'{"error":"x","reason":"y"}', f"Peer says {code}")
        if path.startswith("/none/"):
            # Listings with nothing in them.
            return self.reply(200, b"[]" if path.endswith("/_all_dbs") else b'{"rows":[]}')
        if path == "/empty":
            return self.reply(200, b"")
        if path == "/badjson":
            return self.reply(200, b"{not json")
        if path == "/array":
            return self.reply(200, b'["a","b"]')
        if path == "/_replicate":
            return self.reply(202, b'{"ok":false}')
        if path.startswith("/hostile/"):
            return self.hostile(path.split("/")[2])
        if path.startswith("/basic/"):
            good = "Basic " + base64.b64encode(b"user:secret").decode()
            if auth != good:
                return self.reply(401, b'{"error":"unauthorized"}', "Unauthorized",
                                  {"WWW-Authenticate": 'Basic realm="peer"'})
        return self.reply(200, b'{"ok":true}')

    def hostile(self, kind):
        if kind == "deep":
            return self.reply(200, b"[" * 1000000 + b"]" * 1000000)
        if kind == "numbers":
            return self.reply(200, b"[" + b"1," * 20000000 + b"1]")
        if kind == "members":
            return self.reply(200, b"{" + b",".join(b'"k%07d":1' % i for i in range(3300000)) + b"}")
        if kind == "object":
            return self.reply(200, b'{"db_name":"x"}')
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if kind == "endless":
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(1 << 30))
        self.end_headers()
        piece = b"[" + b" " * 65534 + b"\n"
        chunk = (b"%x\r\n" % len(piece)) + piece + b"\r\n" if kind == "endless" else piece
        try:
            for _ in range((1 << 30) // len(piece)):
                self.wfile.write(chunk)
            while kind == "endless":
                self.wfile.write(chunk)
        except OSError:
            pass
        self.close_connection = True

    def reply(self, code, body, reason=None, headers=None):
        self.send_response(code, reason)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    do_GET = do_PUT = do_POST = do_DELETE = handle_any

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Peer)
server.log = sys.argv[1]
print(server.server_address[1], flush=True)
server.serve_forever()
