#!/usr/bin/env python3
"""Compares two scene dumps (JSON) of the same run on two systems: the same tree, the same strings,
numbers within a float tolerance. Paths are compared after each side's own prefix is taken off.

  compare-dumps.py [--prefix A=B ...] [--tolerance T] LINUX.json WINDOWS.json
A prefix pair names the same folder in both dumps (e.g. the data folder); backslashes count as /.
Exits 1 and names the first differences when the dumps differ."""
import argparse
import json
import math
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", action="append", default=[])
    parser.add_argument("--tolerance", type=float, default=1e-3)
    parser.add_argument("first")
    parser.add_argument("second")
    args = parser.parse_args()
    pairs = [p.split("=", 1) for p in args.prefix]
    with open(args.first, encoding="utf-8") as f:
        a = json.load(f)
    with open(args.second, encoding="utf-8") as f:
        b = json.load(f)
    differences = []

    def text(s, side):
        s = s.replace("\\", "/")
        for pair in pairs:
            s = s.replace(pair[side].replace("\\", "/"), "<folder>")
        return s

    def close(x, y):
        return math.isclose(x, y, rel_tol=args.tolerance, abs_tol=args.tolerance)

    def walk(x, y, where):
        if len(differences) >= 20:
            return
        if isinstance(x, bool) or isinstance(y, bool):
            if x is not y:
                differences.append(f"{where}: {x!r} != {y!r}")
        elif isinstance(x, (int, float)) and isinstance(y, (int, float)):
            if not close(float(x), float(y)):
                differences.append(f"{where}: {x!r} != {y!r}")
        elif isinstance(x, str) and isinstance(y, str):
            if text(x, 0) != text(y, 1):
                differences.append(f"{where}: {x!r} != {y!r}")
        elif isinstance(x, list) and isinstance(y, list):
            if len(x) != len(y):
                differences.append(f"{where}: {len(x)} items != {len(y)}")
                return
            for i, (p, q) in enumerate(zip(x, y)):
                walk(p, q, f"{where}[{i}]")
        elif isinstance(x, dict) and isinstance(y, dict):
            if x.keys() != y.keys():
                differences.append(f"{where}: keys {sorted(x.keys() ^ y.keys())} on one side only")
                return
            for k in x:
                name = x[k] if k == "name" else k
                walk(x[k], y[k], f"{where}/{name}" if k != "name" else where)
        elif x != y:
            differences.append(f"{where}: {x!r} != {y!r}")

    walk(a, b, "")
    if differences:
        print(f"{args.first} and {args.second} differ:", *differences, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
