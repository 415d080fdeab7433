// Rows written and read back, a blob through the record's getter.
int main () {
    try {
        var database = new Jaskel.Database (null, Jaskel.FileMode.READ | Jaskel.FileMode.WRITE);
        new Jaskel.QueryResult (database.prepare ("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB)"));
        new Jaskel.QueryResult (database.prepare ("INSERT INTO t (name, data) VALUES ('Ada', X'010203')"));
        var result = new Jaskel.QueryResult (database.prepare ("SELECT name, data FROM t"));
        if (result.get_finished ()) {
            stderr.printf ("no row\n");
            return 1;
        }
        var name = result.get_string ("name");
        uint8[]? blob = result.get_blob ("data");
        if (name != "Ada" || blob == null || blob.length != 3 || blob[0] != 1 || blob[2] != 3) {
            stderr.printf ("the row reads back wrong\n");
            return 1;
        }
    } catch (Error e) {
        stderr.printf ("%s\n", e.message);
        return 1;
    }
    return 0;
}
