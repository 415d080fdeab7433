// A known Hebrew date and its clock text.
int main () {
    var date = new Lopenza.Hdate ();
    date.set_gdate (16, 9, 2023);
    if (date.get_hday () != 1 || date.get_hmonth () != 1 || date.get_hyear () != 5784) {
        stderr.printf ("16 September 2023 is %d/%d/%d\n", date.get_hday (), date.get_hmonth (), date.get_hyear ());
        return 1;
    }
    date.set_dst (1);
    if (date.min_to_string (0) != "03:00") {
        stderr.printf ("min_to_string gave %s\n", date.min_to_string (0));
        return 1;
    }
    return 0;
}
