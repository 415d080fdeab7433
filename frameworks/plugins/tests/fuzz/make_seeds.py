"""Writes the seed corpus of the descriptor reader's harness: plug-in
descriptors and other object archives built and serialised by Python's own
XML library."""
import os
import sys
import xml.etree.ElementTree as ET


def element(tag, attrs=None, text=None, children=()):
    e = ET.Element(tag, attrs or {})
    e.text = text
    for c in children:
        e.append(c)
    return e


def archive(*objects):
    return element("archive", {"version": "1.0"}, children=objects)


def configs(*items):
    return element("configs", {"class": "LotremExtConfig"}, children=items)


def plugin(key, plugin_id, extra=()):
    return element("object", {"class": "LotremPlugin", "id": key,
                              "name": "Demo", "version": "2.0",
                              "symbol": "demo_entry"},
                   children=[element("id", text=plugin_id),
                             element("provider", text="demo.example"),
                             element("module", text="demo.so"),
                             element("path", text="lib")] + list(extra))


def seeds():
    yield "empty", archive()
    menu = element("e", {"id": "menu", "name": "Menu",
                         "point": "org.demo.alpha"}, children=[
        configs(element("c", {"name": "item", "value": "Open"},
                        children=[configs(element("c", {"name": "key",
                                                        "value": "o"}))]),
                element("c", {"name": "label"},
                        children=[element("value", text="Open & read")]))])
    yield "plugin", archive(plugin("key", "org.demo", [
        element("requires", {"class": "LotremRequire"}, children=[
            element("r", {"plugin": "org.first", "version": "1"}),
            element("r", {"plugin": "org.second", "optional": "TRUE"})]),
        element("extpoints", {"class": "LotremExtPoint"}, children=[
            element("p", {"id": "zeta", "name": "Z"}),
            element("p", {"id": "alpha", "name": "A"})]),
        element("extensions", {"class": "LotremExtension"},
                children=[menu])]))
    yield "two-plugins", archive(
        plugin("a", "org.a", [
            element("requires", {"class": "LotremRequire"},
                    children=[element("r", {"plugin": "org.b"})])]),
        plugin("b", "org.b", [element("extensions", children=[
            element("e", {"class": "LotremExtension", "id": "x",
                          "point": "org.a.p"})])]),
        element("object", {"class": "LotremPlugin"},
                children=[element("id", text="org.a")]))
    yield "descriptions", archive(
        element("object", {"class": "LotremRequire", "id": "r",
                            "plugin": "p", "version": "1.0",
                            "optional": "TRUE"}),
        element("object", {"class": "LotremExtPoint", "id": "p",
                            "name": "P"}),
        element("object", {"class": "LotremExtension"}, children=[
            element("id", text="e"), element("point", text="q.p"),
            configs(element("c", {"name": "a.b", "value": "1"}))]),
        element("object", {"class": "LotremExtConfig", "name": "top"},
                children=[configs(element("c", {"name": "in"}))]),
        element("object", {"class": "LotremLoader", "cache": "TRUE"}),
        element("object", {"class": "LotremDataStore"}),
        element("object", {"class": "LotremRunnable"}),
        element("object", {"class": "LotremXmlArchive"}))
    yield "sample", archive(
        element("object", {"class": "XenupraFuzzSample", "id": "s",
                           "char": "-7", "uchar": "200", "flag": "TRUE",
                           "int": " -42", "uint": "7", "long": "-9",
                           "ulong": "9", "int64": "0x10", "uint64": "010",
                           "float": "2.5", "double": "-1e300",
                           "state": "LOTREM_PLUGIN_ACTIVE",
                           "flags": "G_BINDING_BIDIRECTIONAL|4"},
                children=[element("label", text="fish & chips"),
                          element("int", text="12"),
                          element("object", {"class": "GObject"}),
                          element("plugin", {"name": "inner"},
                                  children=[element("id", text="org.in")]),
                          element("items", {"class": "XenupraFuzzSample"},
                                  children=[
                                      element("i", {"int": "1"}),
                                      element("i", {"class": "LotremRequire",
                                                    "plugin": "p"})]),
                          element("words", text="a b"),
                          element("kind", text="GObject")]),
        element("object", {"class": "XenupraFuzzSample"}, children=[
            element("state", text="3"),
            element("flags", text="G_BINDING_SYNC_CREATE"),
            element("object", children=[element("x")])]),
        element("object", {"class": "XenupraFuzzSample", "stream": "in",
                           "loadable": "l", "variant": "v", "kind": "k",
                           "pointer": "p"},
                children=[element("loadable"), element("variant"),
                          element("pointer", text="0"),
                          element("object", {"class": "XenupraFuzzSample"},
                                  children=[element("uint", text="7")])]))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, root in seeds():
        text = ET.tostring(root, encoding="unicode")
        with open(os.path.join(out, name), "wb") as f:
            f.write(b"<?xml version='1.0' encoding='UTF-8'?>\n"
                    + text.encode("utf-8"))


if __name__ == "__main__":
    main()
