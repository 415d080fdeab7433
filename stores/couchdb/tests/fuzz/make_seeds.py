"""Writes the seed corpus of the reply harness: reply bodies of each kind
the client maps (database lists and information, all-documents, design
documents, views, documents of each class, stored-document and change-feed
replies, query responses), serialised by Python's own JSON library."""
import json
import os
import sys

CONTACT = "http://www.freedesktop.org/wiki/Specifications/desktopcouch/contact"
TASK = "http://www.freedesktop.org/wiki/Specifications/desktopcouch/task"

contact = {
    "_id": "c1", "_rev": "1-abc", "record_type": CONTACT, "first_name": "Ada", "last_name": "L",
    "email_addresses": {"u1": {"address": "ada@example.org", "description": "home"}},
    "phone_numbers": {"u2": {"number": "123", "description": "work", "priority": 1}},
    "addresses": {"u3": {"address1": "Main St", "city": "Town", "postalcode": "1"},
                  "u4": {"street": "Old St"}},
    "im_addresses": {"u5": {"address": "ada", "description": "x", "protocol": "jabber"}},
    "urls": {"u6": {"address": "http://example.org", "description": "blog"}},
    "application_annotations": {"app": {"k": [1, 2.5, True, None, "s", {"n": {}}, [[]]]}},
}
task = {"_id": "t1", "_rev": "2-def", "record_type": TASK, "summary": "do", "description": "it"}
design = {"_id": "_design/d", "_rev": "1-x", "language": "javascript",
          "views": {"by_name": {"map": "function(doc){emit(doc.name, doc)}"}, "all": {}}}
plain = {"_id": "p1", "_rev": "3-y", "name": "plain", "n": 7, "f": 1.5, "b": False,
         "_attachments": {"a.txt": {"content_type": "text/plain", "length": 3}}}

SEEDS = {
    "all-dbs": ["alpha", "beta", "_users"],
    "db-info": {"db_name": "alpha", "doc_count": 3, "doc_del_count": 1, "update_seq": 12,
                "purge_seq": 0, "compact_running": False, "disk_size": 8192,
                "disk_format_version": 5, "instance_start_time": "1288124473"},
    "ok": {"ok": True},
    "error": {"error": "not_found", "reason": "missing"},
    "all-docs": {"total_rows": 4, "offset": 0, "rows": [
        {"id": d["_id"], "key": d["_id"], "value": {"rev": d["_rev"]}, "doc": d}
        for d in (contact, task, design, plain)]},
    "view": {"total_rows": 2, "offset": 0, "rows": [
        {"id": "c1", "key": "Ada", "value": contact},
        {"id": "p1", "key": None, "value": plain}, {"id": "x", "key": 1, "value": 3}]},
    "contact": contact,
    "task": task,
    "design": design,
    "plain": plain,
    "stored": {"ok": True, "id": "p1", "rev": "4-z"},
    "changes": {"results": [{"seq": 1, "id": "c1", "changes": [{"rev": "1-abc"}]},
                            {"seq": 2, "id": "p1", "deleted": True, "changes": [{"rev": "2-q"}]}],
                "last_seq": 2},
    "empty-object": {},
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, body in SEEDS.items():
        with open(os.path.join(out, name), "w") as f:
            json.dump(body, f)


main()
