#!/usr/bin/python3
"""Round trip of the "Copy Num / Den" clipboard text.

Runs the dumper (tests/graph/num_den_dump.cpp, its path the only argument), which writes the
Copy Num / Den text of five designs with the values of each function at five frequencies. For
each design this script parses the text as a user's numerical tool would (NUM = [...] and
DEN = [...] lines, numbered per section, and CON = for the sectioned forms), evaluates the
vectors with numpy and checks that every value matches within 10^-(N-1), relative to the
largest value of the design, N being the digit count of the text.

Continuous vectors are coefficients of s from the highest power down; discrete vectors are
coefficients of z^-1 from z^0 on (the text brings each numerator and denominator to one order
and drops vanishing constant terms, so both read that way).

Exit status 0 when every design matches, 1 otherwise.
"""
import re
import subprocess
import sys

import numpy as np

ASSIGN = re.compile(r"^(?P<name>[A-Za-z]*)(?P<index>\d*) = (?P<value>.*)$")


def parse_text(text):
    """The vectors of the text: {"NUM": {index: [...]}, "DEN": {...}} and the constant."""
    vectors = {"NUM": {}, "DEN": {}}
    constant = None
    for line in text.split("\r\n"):
        if line.startswith("%") or not line:
            continue
        m = ASSIGN.match(line)
        if not m:
            raise ValueError("unreadable line: %r" % line)
        name, index, value = m.group("name"), m.group("index"), m.group("value")
        if name == "CON":
            constant = float(value)
            continue
        if not (value.startswith("[") and value.endswith("]")):
            raise ValueError("not a vector: %r" % line)
        numbers = [float(v) for v in value[1:-1].split(",")]
        vectors[name][int(index) if index else 0] = np.array(numbers)
    return vectors, constant


def ratio(num, den, x, domain):
    if domain == "s":
        return np.polyval(num, x) / np.polyval(den, x)
    inv = 1.0 / x
    b = sum(c * inv**i for i, c in enumerate(num))
    a = sum(c * inv**i for i, c in enumerate(den))
    return b / a


def evaluate(design, x):
    vectors, constant = parse_text(design["text"])
    keys = sorted(vectors["NUM"])
    terms = [ratio(vectors["NUM"][k], vectors["DEN"][k], x, design["domain"]) for k in keys]
    if design["form"] == "standard":
        return terms[0]
    if design["form"] == "cascade":
        return constant * np.prod(terms)
    return constant + sum(terms)


def read_designs(output):
    designs = []
    lines = iter(output.split("\n"))
    for line in lines:
        if not line.startswith("design "):
            continue
        d = {"name": line[len("design "):], "points": []}
        d["form"] = next(lines).split()[1]
        d["domain"] = next(lines).split()[1]
        d["digits"] = int(next(lines).split()[1])
        assert next(lines) == "text"
        text = []
        for t in lines:
            if t == "end":
                break
            text.append(t)
        d["text"] = "\n".join(text)
        for _ in range(5):
            _, w, re_g, im_g = next(lines).split()
            d["points"].append((float(w), complex(float(re_g), float(im_g))))
        designs.append(d)
    return designs


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout.decode("ascii")
    designs = read_designs(out)
    if len(designs) != 5:
        print("expected five designs, read %d" % len(designs))
        return 1
    failed = 0
    for d in designs:
        scale = max(abs(g) for _, g in d["points"])
        tol = 10.0 ** -(d["digits"] - 1)
        for w, g in d["points"]:
            x = 1j * w if d["domain"] == "s" else np.exp(1j * w)
            got = evaluate(d, x)
            err = abs(got - g) / scale
            status = "ok" if err <= tol else "FAIL"
            if err > tol:
                failed += 1
            print("%-34s w=%-5g error %.2e (limit %.0e) %s" % (d["name"], w, err, tol, status))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
