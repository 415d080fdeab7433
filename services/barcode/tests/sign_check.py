"""Signs product-service queries the way the service checks them, as an
independent reference for the tests.

  sign_check.py sign URL TIMESTAMP KEY   prints the signed URL
  sign_check.py verify HOST QUERY KEY    prints "ok" when the query's
                                         Signature is right
"""
import base64
import functools
import hashlib
import hmac
import sys
import urllib.parse


def compare(a, b):
    n = min(len(a), len(b))
    return (a[:n] > b[:n]) - (a[:n] < b[:n])


def canonical(pairs):
    return "&".join(sorted(pairs, key=functools.cmp_to_key(compare)))


def signature(host, query, key):
    to_sign = "GET\n%s\n/onca/xml\n%s" % (host, query)
    digest = hmac.new(key.encode(), to_sign.encode(), hashlib.sha256).digest()
    return base64.b64encode(digest).decode()


def sign(url, timestamp, key):
    text = (url + "&Timestamp=" + timestamp).replace(",", "%2C")
    head, query = text.split("?", 1)
    query = query.replace(":", "%3A")
    parts = urllib.parse.urlsplit(head)
    pairs = list(reversed(query.split("&")))
    sig = signature(parts.hostname, canonical(pairs), key).replace("+", "%2B")
    pairs.insert(0, "Signature=" + sig)
    return "%s://%s%s?%s" % (parts.scheme, parts.netloc, parts.path, canonical(pairs))


def verify(host, query, key):
    pairs = query.split("&")
    sig = [p for p in pairs if p.startswith("Signature=")]
    rest = [p for p in pairs if not p.startswith("Signature=")]
    if len(sig) != 1:
        return "no signature"
    got = urllib.parse.unquote(sig[0][len("Signature="):])
    want = signature(host, canonical(rest), key)
    return "ok" if hmac.compare_digest(got, want) else "bad %s %s" % (got, want)


if __name__ == "__main__":
    mode, a, b, key = sys.argv[1:5]
    print(sign(a, b, key) if mode == "sign" else verify(a, b, key))
