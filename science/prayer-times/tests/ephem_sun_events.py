#!/usr/bin/env python3
"""Reference sun events from an independent ephemeris (PyEphem): for each
place and each day of a year, the transit and the moments the sun's centre
stands 50' below the horizon (the standard allowance for refraction and the
sun's radius, no refraction of its own), in decimal hours of the place's
standard time counted from its local midnight.

Usage: ephem_sun_events.py OUTPUT

One line per day: name latitude longitude gmt-offset year month day
transit rising setting.
"""
import datetime
import sys

import ephem

YEAR = 2024
PLACES = [
    # name, latitude, longitude (east), hours east of Greenwich
    ("Mecca", 21.4225, 39.8262, 3),
    ("Berlin", 52.52, 13.405, 1),
    ("CapeTown", -33.9249, 18.4241, 2),
]


def hours_after(midnight, moment):
    return (ephem.Date(moment) - midnight) * 24


def main():
    sun = ephem.Sun()
    lines = []
    for name, lat, lon, gmt in PLACES:
        observer = ephem.Observer()
        observer.lat = str(lat)
        observer.lon = str(lon)
        observer.elevation = 0
        observer.pressure = 0
        observer.horizon = "-0:50"
        day = datetime.date(YEAR, 1, 1)
        while day.year == YEAR:
            midnight = ephem.Date(datetime.datetime(day.year, day.month, day.day) - datetime.timedelta(hours=gmt))
            observer.date = midnight
            transit = observer.next_transit(sun, start=midnight)
            rising = observer.next_rising(sun, start=midnight, use_center=True)
            setting = observer.next_setting(sun, start=midnight, use_center=True)
            lines.append("%s %.6f %.6f %g %d %d %d %.7f %.7f %.7f" % (
                name, lat, lon, gmt, day.year, day.month, day.day, hours_after(midnight, transit),
                hours_after(midnight, rising), hours_after(midnight, setting)))
            day += datetime.timedelta(days=1)
    with open(sys.argv[1], "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
