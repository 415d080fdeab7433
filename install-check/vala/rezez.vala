// The lunar date of a solar one, its text and its festival; a month out of
// range is an error of the library's domain.
int main () {
    var date = new Rezez.Azor ();
    try {
        date.set_solar_date (2024, 2, 10, 12);
    } catch (Error e) {
        stderr.printf ("set_solar_date: %s\n", e.message);
        return 1;
    }
    var text = date.strftime ("%(nian)-%(yue)-%(ri) %(Y60)");
    if (text != "2024-1-1 JiǎChén") {
        stderr.printf ("strftime gave %s\n", text);
        return 1;
    }
    if (date.get_jieri (" ") != "春节") {
        stderr.printf ("get_jieri gave %s\n", date.get_jieri (" "));
        return 1;
    }
    try {
        date.set_solar_date (2024, 13, 1, 0);
        stderr.printf ("month 13 was taken\n");
        return 1;
    } catch (Rezez.AzorError.MONTH e) {
    } catch (Error e) {
        stderr.printf ("month 13: %s\n", e.message);
        return 1;
    }
    return 0;
}
