#!/usr/bin/env python3
"""Writes hk-draws-sample.csv: a made-up Hong Kong style draw history for the
tests that must run without the real data folder.

Three draws a week (Tuesday, Thursday, Saturday) from 2023-01-03 to
2025-12-27, newest first, in the layout period,date,n1,...,n6,special. Each
draw's seven distinct numbers come from splitmix64 seeded with its period, so
the file is the same on every machine and every Python version.

Run from this folder: python3 make-draws.py > hk-draws-sample.csv
"""

import datetime
import sys

MASK = (1 << 64) - 1


def splitmix64(state):
    state = (state + 0x9E3779B97F4A7C15) & MASK
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return state, z ^ (z >> 31)


def seven_numbers(period):
    state = period
    pool = list(range(1, 50))
    chosen = []
    for _ in range(7):
        state, value = splitmix64(state)
        chosen.append(pool.pop(value % len(pool)))
    return sorted(chosen[:6]) + [chosen[6]]


def main():
    day = datetime.date(2023, 1, 3)
    last = datetime.date(2025, 12, 27)
    draws = []
    serial = {}
    while day <= last:
        if day.weekday() in (1, 3, 5):  # Tuesday, Thursday, Saturday
            serial[day.year] = serial.get(day.year, 0) + 1
            period = day.year * 1000 + serial[day.year]
            draws.append((period, day, seven_numbers(period)))
        day += datetime.timedelta(days=1)
    out = sys.stdout
    out.write("period,date,n1,n2,n3,n4,n5,n6,special\n")
    for period, day, numbers in reversed(draws):
        out.write("%d,%s,%s\n" % (period, day.isoformat(), ",".join(str(n) for n in numbers)))


if __name__ == "__main__":
    main()
