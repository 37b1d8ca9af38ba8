#!/usr/bin/python3
"""Survey of the distributed page against scipy's analog response of what was asked.

Runs the disabled grid test LineResponseSurvey.DISABLED_Grid of the ui test binary (every class,
Butterworth and Chebyshev I 0.5 dB, orders 3, 5, 7, bands of 10 to 50 %, every topology the page
offers, on the start-up microstrip) and reads its rows: for each delivered window the program's
analysed loss (the analysis its netlist meets in ngspice) at 400 points from 20 MHz to 5 GHz and
what the window states at its foot; for each refusal its reason.

Each delivered window is judged as an RF engineer judges a periodic response, each band only
where lines can hold it:
  pass band  low pass 0.05 fc .. fc; high pass fc .. the lines' quarter-wave frequency; band pass
             f1 .. f2; band stop 0.05 f1 .. f1 and f2 .. f2 + (f2 - f1). A miss: the loss more
             than 0.05 dB above the asked level (the prototype's edge loss) or more than 0.5 dB
             above the asked response there.
  stop band  from each stop edge (the asked one, or 1.5 fc / fc / 1.5 for low / high passes
             without one) to where the lines' loss comes back to the pass band's edge loss
             (less the transition's width; that return taken at the last grid point still
             above the edge loss). A miss: its least more than 0.05 dB under the asked
             response's least over the same band (its loss at the stop edge), or, at the grid
             points within one step of the stop edge, the loss more than 0.05 dB under the
             asked response there.
A miss counts as stated when the window's foot gives figures against the design
("... Where ... dB Is Designed"), silent otherwise.

Usage: tools/line_response_survey.py [-v] [build-dir | --from SAVED-OUTPUT]
       (default: build; -v lists the silent misses)
       tools/line_response_survey.py --check   (the judge on made-up responses, no program run)
       SURVEY_ROWS="Band Stop|Chebyshev I|" tools/line_response_survey.py   (a part of the grid)
"""
import math
import os
import subprocess
import sys
from collections import Counter

import numpy as np
from scipy import signal


def asked(kind, typ, n, fc, f1, f2):
    """The asked response's loss (dB, from its peak) as a function of f (Hz)."""
    if typ == "Butterworth":
        z, p, k = signal.buttap(n)
        edge = 10 * math.log10(2.0)
    else:
        z, p, k = signal.cheb1ap(n, 0.5)
        edge = 0.5
    b, a = signal.zpk2tf(z, p, k)
    if kind == "Low Pass":
        b, a = signal.lp2lp(b, a, 2 * math.pi * fc)
    elif kind == "High Pass":
        b, a = signal.lp2hp(b, a, 2 * math.pi * fc)
    elif kind == "Band Pass":
        b, a = signal.lp2bp(b, a, 2 * math.pi * math.sqrt(f1 * f2), 2 * math.pi * (f2 - f1))
    else:
        b, a = signal.lp2bs(b, a, 2 * math.pi * math.sqrt(f1 * f2), 2 * math.pi * (f2 - f1))
    probe = np.logspace(math.log10(fc if fc > 0 else f1) - 3, math.log10(fc if fc > 0 else f2) + 3, 4000)
    _, h = signal.freqs(b, a, worN=2 * math.pi * probe)
    peak = np.max(np.abs(h))

    def loss(f):
        _, h = signal.freqs(b, a, worN=2 * math.pi * np.atleast_1d(f))
        return -20 * np.log10(np.abs(h) / peak)

    return loss, edge


def judge(row):
    kind, typ, n = row["kind"], row["type"], row["order"]
    fc, f1, f2, fstop, fq = row["fc"], row["f1"], row["f2"], row["fstop"], row["fq"]
    f, got = row["f"], row["loss"]
    loss, edge = asked(kind, typ, n, fc, f1, f2)
    want = loss(f)
    pass_mask = np.zeros_like(f, dtype=bool)
    stops = []
    if kind == "Low Pass":
        pass_mask = (f >= 0.05 * fc) & (f <= fc)
        fs = fstop if fstop > 1.01 * fc else 1.5 * fc
        stops.append((fs, +1, fs - fc))
    elif kind == "High Pass":
        q = fq if fq > 1.01 * fc else 2 * fc
        pass_mask = (f >= fc) & (f <= q)
        fs = fstop if 0 < fstop < fc / 1.01 else fc / 1.5
        stops.append((fs, -1, fc - fs))
    elif kind == "Band Pass":
        pass_mask = (f >= f1) & (f <= f2)
        f0 = math.sqrt(f1 * f2)
        w = fstop if fstop > 1.01 * (f2 - f1) else 2 * (f2 - f1)
        lo = 0.5 * (math.sqrt(w * w + 4 * f0 * f0) - w)
        stops += [(lo, -1, f1 - lo), (lo + w, +1, lo + w - f2)]
    else:
        band = f2 - f1
        pass_mask = ((f >= 0.05 * f1) & (f <= f1)) | ((f >= f2) & (f <= f2 + band))
        f0 = math.sqrt(f1 * f2)
        w = fstop if 0 < fstop < band / 1.01 else band / 2
        lo = 0.5 * (math.sqrt(w * w + 4 * f0 * f0) - w)
        stops.append((lo, 0, lo + w))
    misses = []
    if np.any(pass_mask):
        over = np.max(got[pass_mask] - edge)
        shape = np.max(got[pass_mask] - want[pass_mask])
        if over > 0.05 or shape > 0.5:
            misses.append(("pass", max(over, shape)))
    for fs, way, transition in stops:
        if way == 0:
            mask = (f >= fs) & (f <= transition)
        else:
            # To where the lines' loss comes back to the edge loss, less the transition. The
            # grid brackets that return between the last point still above the edge loss and
            # the first one back at it; a skirt can fall the whole stop band's depth within one
            # step (a 10 % band pass's spurious band near 2 f0: 11 dB to 3 dB in 10 MHz, the
            # step is 12.5 MHz), so the band is judged only to the bracket's near side, where
            # it is known to hold.
            end = f[-1] if way > 0 else f[0]
            order = np.arange(len(f)) if way > 0 else np.arange(len(f))[::-1]
            held = None
            for i in order:
                if (f[i] - fs) * way <= 0:
                    continue
                if got[i] <= edge + 0.05:
                    end = (fs if held is None else f[held]) - way * transition
                    break
                held = i
            if kind == "Low Pass" and fq > fc:
                # Commensurate lines: the response is even about their quarter wave, and the
                # stop band's image ends at 2 fq - fs whatever the second pass band's level.
                end = min(end, 2 * fq - fs)
            mask = (f >= min(fs, end)) & (f <= max(fs, end)) & (f >= 0.05 * (fc if fc > 0 else f1))
        if np.any(mask):
            # The asked stop band: at least the asked response's least over it (its loss at
            # the stop edge for these all-pole designs), as a filter's stop band is specified.
            # The grid does not sample the stop edge itself, and its first point past the edge
            # can lie well down a steep skirt (17.2 dB 6 MHz past an 11.4 dB edge): the loss is
            # held to the asked response point by point at the points within one step of the
            # stop edge, and over the whole band to the asked least (the asked loss at the edge
            # itself, or at the band's ends for a band stop).
            ends = np.array([fs, transition if way == 0 else end])
            least = min(np.min(want[mask]), np.min(loss(ends)), 60.0)
            step = f[1] - f[0]
            near = mask & ((np.abs(f - fs) <= step) | ((way == 0) & (np.abs(f - transition) <= step)))
            short = least - np.min(got[mask])
            if np.any(near):
                short = max(short, np.max(np.minimum(want[near], 60.0) - got[near]))
            if short > 0.05:
                misses.append(("stop", short))
    return misses


def check():
    """The judge on made-up responses of a Butterworth 7 band pass (1 GHz, 100 MHz, stop edges
    120 MHz apart) on the survey's grid: the asked response itself with a periodic image of it
    near 2 f0, its lower skirt put at every place between two grid points, meets; the same
    with the upper stop band held 3 dB under the asked least misses by at least 3 dB."""
    f1, f2 = 951249220.0, 1.05124922e9
    f = 0.02e9 + (5e9 - 0.02e9) * np.arange(400) / 399.0
    loss, _ = asked("Band Pass", "Butterworth", 7, 1e9, f1, f2)
    row = {"kind": "Band Pass", "type": "Butterworth", "order": 7, "fc": 1e9, "f1": f1, "f2": f2,
           "fstop": 120e6, "fq": 2e9, "f": f}
    step = f[1] - f[0]
    f0 = math.sqrt(f1 * f2)
    upper_edge = 0.5 * (math.sqrt(120e6 ** 2 + 4 * f0 * f0) + 120e6)
    held = loss(upper_edge)[0] - 3.0
    failures = 0
    for k in range(25):
        shift = 0.9e9 + step * k / 25.0
        row["loss"] = np.minimum(loss(f), loss(f - shift))
        if judge(row):
            print(f"image at +{shift / 1e6:.2f} MHz: judged {judge(row)}, meets")
            failures += 1
        short = np.where((f > 1.06e9) & (f < 1.5e9), np.minimum(row["loss"], held), row["loss"])
        row["loss"] = short
        misses = judge(row)
        if not misses or max(m for _, m in misses) < 3.0 - 0.05:
            print(f"image at +{shift / 1e6:.2f} MHz, stop band 3 dB short: judged {misses}")
            failures += 1
    print("judge check:", "passed" if failures == 0 else f"{failures} failed")
    return failures == 0


def grid_rows(args):
    """The grid test's output: read from a saved run (--from FILE) or run in build/."""
    if len(args) == 2 and args[0] == "--from":
        with open(args[1]) as f:
            return f.read()
    build = args[0] if args else "build"
    here = os.path.dirname(os.path.abspath(__file__))
    screen = os.path.join(here, "..", "tests", "support", "offscreen.json")
    run = subprocess.run([f"{build}/tests/ui/test_ui", "--gtest_also_run_disabled_tests",
                          "--gtest_filter=LineResponseSurvey.DISABLED_Grid"],
                         capture_output=True, text=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen:configfile=" + screen))
    if "DELIVERED|" not in run.stdout and "REFUSED|" not in run.stdout:
        print(run.stdout[-2000:], run.stderr[-2000:])
    return run.stdout


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    if args == ["--check"]:
        sys.exit(0 if check() else 1)
    output = grid_rows(args)
    counts = Counter()
    refusals = Counter()
    by_topology = Counter()
    for line in output.splitlines():
        if line.startswith("REFUSED|"):
            parts = line.split("|")
            counts["refused"] += 1
            why = parts[6] if len(parts) > 6 else ""
            if "meets the design" in why:
                refusals["name a working change"] += 1
            elif ("; no " in why or "; none of " in why) and "meets it" in why:
                refusals["say none of the changes tried meets it"] += 1
            else:
                refusals["name no change"] += 1
            continue
        if not line.startswith("DELIVERED|"):
            continue
        parts = line.split("|")
        row = {"kind": parts[1], "type": parts[2], "order": int(parts[3]), "topology": parts[5]}
        row["fc"], row["f1"], row["f2"], row["fstop"], row["fq"] = (float(x) for x in parts[7:12])
        pts = [p.split(":") for p in parts[14].split(",")]
        row["f"] = np.array([float(a) for a, _ in pts])
        row["loss"] = np.array([float(b) for _, b in pts])
        said = parts[15] if len(parts) > 15 else ""
        counts["delivered"] += 1
        misses = judge(row)
        if not misses:
            counts["meets the asked response"] += 1
            continue
        stated = "Is Designed" in said and any(w in said for w in ("Stop Band", "Pass Band", "Stop Bands"))
        worst = max(m for _, m in misses)
        counts["misses, stated" if stated else "misses, silent"] += 1
        if not stated:
            by_topology[f"{row['kind']} / {row['topology']}"] += 1
            if "-v" in sys.argv:
                print(f"silent: {row['kind']} {row['type']} {row['order']} {parts[4]} {row['topology']}: "
                      f"{misses} | {said}")
            if worst > 3:
                counts["misses silently by more than 3 dB"] += 1
    for k, v in counts.items():
        print(f"{k}: {v}")
    for k, v in refusals.items():
        print(f"refusals that {k}: {v}")
    for k, v in sorted(by_topology.items()):
        print(f"  silent misses, {k}: {v}")


if __name__ == "__main__":
    main()
