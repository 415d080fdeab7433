// A document built and read, and a query message saved to its bytes.
int main () {
    var document = new Mongo.Bson.empty ();
    document.append_int ("a", 1);
    document.append_string ("b", "two");
    Mongo.BsonIter iter = {};
    if (!iter.init_find (document, "a") || iter.get_value_int () != 1) {
        stderr.printf ("a is not 1\n");
        return 1;
    }
    if (!iter.next () || iter.get_key () != "b") {
        stderr.printf ("b does not follow a\n");
        return 1;
    }
    var query = (Mongo.MessageQuery) Object.new (typeof (Mongo.MessageQuery));
    query.set_collection ("db.people");
    query.set_query (document);
    uint8[]? data = query.save_to_data ();
    // The message starts with its own length, little-endian.
    if (data == null || data.length < 16 ||
        data[0] + (data[1] << 8) + (data[2] << 16) + (data[3] << 24) != data.length) {
        stderr.printf ("the saved message does not hold its length\n");
        return 1;
    }
    return 0;
}
