"""Writes the seed corpus of the XML stream reader's harness: XMPP streams
serialised by Python's own XML library, each prefixed with the byte that
chooses where the harness splits it."""
import os
import sys
import xml.etree.ElementTree as ET

STREAM = "http://etherx.jabber.org/streams"
CLIENT = "jabber:client"


def element(tag, attrs=None, text=None, children=()):
    e = ET.Element(tag, attrs or {})
    e.text = text
    for c in children:
        e.append(c)
    return e


def stanzas():
    yield element("message", {"to": "juliet@example.com", "type": "chat",
                              "{http://www.w3.org/XML/1998/namespace}lang": "en"},
                  children=[element("body", text="Art thou not Romeo & a Montague?"),
                            element("{http://jabber.org/protocol/chatstates}active")])
    yield element("presence", children=[element("show", text="away"),
                                        element("status", text="<brb>"),
                                        element("priority", text="5")])
    yield element("iq", {"type": "get", "id": "r1"},
                  children=[element("{jabber:iq:roster}query")])
    yield element("iq", {"type": "set", "id": "b1"},
                  children=[element("{urn:ietf:params:xml:ns:xmpp-bind}bind",
                                    children=[element("{urn:ietf:params:xml:ns:xmpp-bind}resource",
                                                      text="balcony")])])
    yield element("iq", {"type": "error", "id": "e1"},
                  children=[element("error", {"type": "cancel"},
                                    children=[element("{urn:ietf:params:xml:ns:xmpp-stanzas}"
                                                      "service-unavailable")])])
    yield element("{http://jabber.org/protocol/disco#info}query",
                  {"{urn:x:attr}flag": "1", "node": "n"},
                  children=[element("{http://jabber.org/protocol/disco#info}identity",
                                    {"category": "client", "type": "pc"})])


def serialise(e):
    ET.register_namespace("", CLIENT)
    return ET.tostring(e, encoding="unicode", default_namespace=None)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    header = ("<?xml version='1.0'?><stream:stream xmlns='%s' xmlns:stream='%s' "
              "to='example.com' version='1.0'>" % (CLIENT, STREAM))
    parts = [ET.tostring(s, encoding="unicode") for s in stanzas()]
    seeds = {"header": header,
             "stream": header + "".join(parts) + "</stream:stream>",
             "features": header + "<stream:features><starttls xmlns='urn:ietf:params:"
                         "xml:ns:xmpp-tls'><required/></starttls></stream:features>"}
    for i, p in enumerate(parts):
        seeds["stanza%d" % i] = header + p
        seeds["document%d" % i] = p
    for name, text in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([len(name) * 37 % 256]) + text.encode("utf-8"))


if __name__ == "__main__":
    main()
