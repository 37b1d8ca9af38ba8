#!/usr/bin/python3
"""A full-wave run's S-parameters with its port signals cut at a time and carried on past it.

    tools/openems_tail_fit.py TABLE.tsv WORK NAME --refine K --cut NS [--window NS] [--modes M]
                              [--to NS] [--margin K] [--profile]

WORK is the folder tools/openems_layout_check.py ran the table's row NAME in (its --work; the
row's probes in WORK/NAME, written as the run goes, so a run still going can be read). Every
port probe's signal is cut at --cut ns; with --modes M > 0 its last --window ns (5) are fitted
by the decaying sinusoids of a matrix pencil of order M (Hua and Sarkar, 1990: the signal's
Hankel matrix, its M leading singular vectors, the poles the eigenvalues of the shifted pair,
the residues by least squares) and the signal is carried on by them to --to ns (80). The
S-parameters then come from the same port set-up as the run (the row's mesh and ports rebuilt
at --refine K, nothing run), and are judged as the check judges them. A narrow band pass rings
long after its run's field energy has fallen by 40 dB: carried on from 12 ns, the signal of the
closed form of the coupled alumina band pass's DXF (tools/coupled_layout_cascade.py) gives its
whole response back within 0.001 dB. --modes 0 cuts without carrying on.

--closed-form does the same to the closed form of the row's DXF (a coupled band pass:
tools/coupled_layout_cascade.py, with the row's copper) instead of the run: its S21 and S11 times
the spectrum of the run's own Gaussian pulse, sampled at the run's probes' step (from WORK/NAME)
for 400 ns, are its port signals; cut and carried on as above, their spectra over the pulse's are
judged, so that the closed form's departure at a cut shows what that cut alone costs, and with
--modes what error the fit leaves.
"""
import argparse
import contextlib
import csv
import glob
import io
import os
import shutil
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import openems_layout_check as check  # noqa: E402


def pencil(y, order):
    """The decaying poles z and residues r with y[n] ~ sum r z^n (matrix pencil)."""
    n = len(y)
    pencil_len = n // 3
    hankel = np.array([y[k:k + pencil_len + 1] for k in range(n - pencil_len)])
    _, _, vh = np.linalg.svd(hankel, full_matrices=False)
    v = vh[:order].conj().T
    z = np.linalg.eigvals(np.linalg.pinv(v[:-1]) @ v[1:])
    z = z[np.abs(z) < 1.0]
    r = np.linalg.lstsq(np.vander(z, n, increasing=True).T, y.astype(complex), rcond=None)[0]
    return z, r


def carried_on(t, y, cut, window, order, to):
    """The probe's samples up to `cut`, then (order > 0) its fitted tail up to `to` (s)."""
    keep = t <= cut
    t, y = t[keep], y[keep]
    if order <= 0:
        return t, y
    dt = t[1] - t[0]
    fit = t >= cut - window
    z, r = pencil(y[fit], order)
    start, extra = int(np.count_nonzero(fit)), int(round((to - t[-1]) / dt))
    tail = np.real(np.vander(z, start + extra, increasing=True).T[start:] @ r)
    return np.concatenate([t, t[-1] + dt * np.arange(1, extra + 1)]), np.concatenate([y, tail])


def gauss_pulse(row, t):
    """openEMS's Gaussian excitation as the check sets it up (SetGaussExcite over pulse_band)."""
    fmin, fmax = check.pulse_band(row)
    f0, fc = (fmax + fmin) / 2, (fmax - fmin) / 2
    t0, tau = 9 / (2 * np.pi * fc), 3 / (2 * np.pi * fc)
    return np.cos(2 * np.pi * f0 * (t - t0)) * np.exp(-(((t - t0) / tau) ** 2))


def dft(t, y, f):
    return np.array([np.sum(y * np.exp(-2j * np.pi * x * t)) for x in f])


def closed_form(row, dt, cut, window, order, to, record=400e-9):
    """(f, s11, s21) of the closed form of the row's coupled band pass, its port signals (the
    response to the run's pulse, sampled every dt) cut at `cut` and carried on as a run's."""
    import coupled_layout_cascade as cascade
    from stepped_layout_cascade import rectangles
    secs, _ = cascade.sections(rectangles(row["dxf"], float(row["scale"])))
    er, h, t_cu = float(row["er"]), float(row["h"]), float(row.get("t") or 0.0)
    n = int(round(record / dt))
    t = dt * np.arange(n)
    pulse = gauss_pulse(row, t)
    spectrum = np.fft.rfft(pulse)
    fk = np.fft.rfftfreq(n, dt)
    s = np.zeros((2, len(fk)), dtype=complex)
    for k in np.nonzero(np.abs(spectrum) > 1e-9 * np.max(np.abs(spectrum)))[0]:
        if fk[k] > 0:
            s[:, k] = cascade.s_params(er, h, t_cu, secs, fk[k])
    fmin, fmax = check.pulse_band(row)
    f = np.linspace(fmin, fmax, 1601)
    pulse_f = dft(t, pulse, f)
    out = []
    for sk in s:
        tt, y = carried_on(t, np.fft.irfft(spectrum * sk, n), cut, window, order, to)
        out.append(dft(tt, y, f) / pulse_f)
    return f, out[0], out[1]


def read_probe(path):
    head, rows = [], []
    for line in open(path).read().splitlines():
        if line.startswith("%"):
            head.append(line)
            continue
        v = line.split()
        if len(v) < 2:
            break
        rows.append((float(v[0]), float(v[1])))
    data = np.array(rows[:-1])  # the last line may be half written while the run goes on
    return head, data[:, 0], data[:, 1]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("table")
    ap.add_argument("work")
    ap.add_argument("name")
    ap.add_argument("--refine", type=float, default=1.0)
    ap.add_argument("--cut", type=float, required=True, help="ns")
    ap.add_argument("--window", type=float, default=5.0, help="ns fitted before the cut (5)")
    ap.add_argument("--modes", type=int, default=16, help="the pencil's order (16); 0: cut only")
    ap.add_argument("--to", type=float, default=80.0, help="ns carried on to (80)")
    ap.add_argument("--margin", type=float, default=14.0,
                    help="the run's --margin (slab beside and air above the metal, in substrate heights)")
    ap.add_argument("--profile", action="store_true")
    ap.add_argument("--closed-form", action="store_true",
                    help="cut and carry on the closed form's signals (the run's pulse and probe step) instead")
    a = ap.parse_args(argv)
    row = next(r for r in csv.DictReader(open(a.table), delimiter="\t") if r["name"] == a.name)
    if a.closed_form:
        _, t, _ = read_probe(sorted(glob.glob(os.path.join(a.work, a.name, "port_ut_*")))[0])
        f, s11, s21 = closed_form(row, t[1] - t[0], a.cut * 1e-9, a.window * 1e-9, a.modes, a.to * 1e-9)
        report(a, row, f, s11, s21, "closed form")
        return 0
    scratch = tempfile.mkdtemp(prefix="calvera_tail_")
    try:
        os.makedirs(os.path.join(scratch, a.name))
        last = 0.0
        for path in glob.glob(os.path.join(a.work, a.name, "port_*")):
            head, t, y = read_probe(path)
            last = max(last, t[-1])
            t, y = carried_on(t, y, a.cut * 1e-9, a.window * 1e-9, a.modes, a.to * 1e-9)
            with open(os.path.join(scratch, a.name, os.path.basename(path)), "w") as out:
                out.write("\n".join(head) + "\n")
                out.writelines("%.12e\t%.12e\n" % (u, v) for u, v in zip(t, y))
        import openEMS

        class Rebuilt(openEMS.openEMS):  # the run's set-up, nothing run
            def Run(self, *args, **kwargs):
                return None

        real, openEMS.openEMS = openEMS.openEMS, Rebuilt
        try:
            with contextlib.redirect_stdout(io.StringIO()):
                f, s11, s21, _, _, _ = check.simulate(row, False, scratch, a.refine, margin_heights=a.margin)
        finally:
            openEMS.openEMS = real
    finally:
        shutil.rmtree(scratch)
    report(a, row, f, s11, s21, "cut at %.2f ns (signals to %.2f ns)" % (min(a.cut, 1e9 * last), 1e9 * last))
    return 0


def report(a, row, f, s11, s21, what):
    found, edges, miss, departure, worst_s11 = check.judge(row, f, s11, s21)
    print("%s: %s%s: 3 dB %s GHz, asked %s GHz, miss %s; pass band departs %.3f dB; S11 worst %.1f dB"
          % (a.name, what if "closed" not in what else "closed form cut at %.2f ns" % a.cut,
             ", carried on to %.0f ns by %d sinusoids" % (a.to, a.modes) if a.modes > 0 else "",
             "/".join("%.4f" % (x / 1e9) for x in found), "/".join("%.4f" % (x / 1e9) for x in edges),
             "/".join("%+.2f %%" % (100 * x) for x in miss), departure, worst_s11))
    if a.profile:
        check.print_profile(row, f, s11, s21)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
