"""The calendars: the Hebrew date, the lunar date and its calendar widget,
and the prayer times."""

from support import Case, GLib, load, widgets

from gi.repository import GObject


class Lopenza(Case):
    namespace = "Lopenza-0.0"

    def test_a_known_date_and_its_clock_text(self):
        date = self.lib.Hdate.new()
        date.set_gdate(16, 9, 2023)
        self.assertEqual((date.get_hday(), date.get_hmonth(), date.get_hyear()), (1, 1, 5784))
        date.set_dst(1)
        self.assertEqual(date.min_to_string(0), "03:00")
        self.assertGreater(date.get_sunrise(), 0)
        sunrise, sunset = date.get_utc_sun_time(16, 9, 2023)
        self.assertLess(0, sunrise)
        self.assertLess(sunrise, sunset)


class Rezez(Case):
    namespace = "Rezez-2.4"

    def test_chinese_new_year_and_its_festival(self):
        self.assertIsNone(self.lib.Azor.check_version(2, 4, 0))
        date = self.lib.Azor.new()
        self.assertTrue(date.set_solar_date(2024, 2, 10, 12))
        self.assertEqual(date.strftime("%(nian)-%(yue)-%(ri) %(Y60)"), "2024-1-1 JiǎChén")
        self.assertEqual(date.get_jieri(" "), "春节")

    def test_a_month_out_of_range_is_an_error(self):
        date = self.lib.Azor.new()
        with self.assertRaises(GLib.Error) as raised:
            date.set_solar_date(2024, 13, 1, 0)
        self.assertGError(raised.exception, self.lib.azor_error_quark(),
                          self.lib.AzorError.MONTH)


class Roder(Case):
    namespace = "Roder-0.0"

    def test_the_lunar_calendar_in_a_window(self):
        Gtk = widgets()
        calendar = self.lib.Ovadavev.new()
        self.assertIsInstance(calendar, Gtk.Calendar)
        window = Gtk.Window()
        window.add(calendar)
        window.show_all()
        selected = []
        calendar.connect("day-selected", lambda c: selected.append(c.get_date()))
        calendar.select_month(1, 2024)
        calendar.select_day(10)
        self.assertEqual(tuple(selected[-1]), (2024, 1, 10))
        from gi.repository import Gdk
        calendar.set_jieri_color(Gdk.Color(65535, 0, 0))
        window.destroy()


class Lopim(Case):
    namespace = "Lopim-0.0"

    def test_a_day_of_prayer_times(self):
        prayer = self.lib.Prayer.new()
        prayer.setMethod(self.lib.Method.UMM_ALQURRA)
        prayer.setLocation(39.823333, 21.423333, 3, 0)
        self.assertAlmostEqual(prayer.props.degree_long, 39.823333)
        seen = []
        prayer.connect("notify::mathhab", lambda *args: seen.append(prayer.props.mathhab))
        prayer.props.mathhab = self.lib.Mathhab.HANAFI
        self.assertEqual(seen, [self.lib.Mathhab.HANAFI])
        prayer.props.mathhab = self.lib.Mathhab.SHAFII
        times = prayer.getPrayerTimes(GLib.Date.new_dmy(1, GLib.DateMonth.JANUARY, 2020))
        self.assertEqual([(t.get_hour(), t.get_minute()) for t in times],
                         [(5, 35), (6, 58), (12, 24), (15, 29), (17, 50), (19, 20)])

    def test_hijri_dates_both_ways(self):
        hijri = self.lib.G2H(1, 1, 2020)
        self.assertEqual((hijri.get_day(), int(hijri.get_month()), hijri.get_year()), (6, 5, 1441))
        gregorian = self.lib.H2G(6, 5, 1441)
        self.assertEqual((gregorian.get_day(), int(gregorian.get_month()), gregorian.get_year()), (1, 1, 2020))
