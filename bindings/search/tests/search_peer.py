"""Runs queries on an index with the engine's own Python binding, as an
independent check of what the binding under test answers.

Usage: search_peer.py DB QUERY...  Prints, per query, one line:
<matches_estimated> <size> <docid> <docid> ...  (the first 20 ranks).
"""
import sys

import xapian


def main():
    db = xapian.Database(sys.argv[1])
    parser = xapian.QueryParser()
    parser.set_stemmer(xapian.Stem("english"))
    parser.set_stemming_strategy(xapian.QueryParser.STEM_SOME)
    parser.set_database(db)
    parser.add_prefix("title", "S")
    parser.add_boolean_prefix("colour", "XC")
    flags = (xapian.QueryParser.FLAG_BOOLEAN | xapian.QueryParser.FLAG_PHRASE
             | xapian.QueryParser.FLAG_LOVEHATE
             | xapian.QueryParser.FLAG_WILDCARD)
    enquire = xapian.Enquire(db)
    for text in sys.argv[2:]:
        enquire.set_query(parser.parse_query(text, flags))
        mset = enquire.get_mset(0, 20)
        ids = [str(item.docid) for item in mset]
        print(mset.get_matches_estimated(), mset.size(), *ids)
    print("doccount", db.get_doccount())


main()
