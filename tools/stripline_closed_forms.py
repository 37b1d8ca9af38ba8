#!/usr/bin/python3
"""Wheeler's stripline formula with strip thickness, for outside checks of single strips.

H. A. Wheeler, "Transmission-line properties of a strip line between parallel planes",
IEEE Trans. MTT-26 (1978) 866, eqs. as summarised by Wadell, Transmission Line Design
Handbook (1991) 3.5: b is the ground-plane spacing, t the strip thickness, W the width.

    stripline_closed_forms.py ER B T W [W ...]      Z0 of each width
    stripline_closed_forms.py stubs ER B T R0 LEN WLINE WSTUB1,WSTUB2,... F1,F2,...
        |S21| in dB of open shunt stubs joined by lines, every piece LEN long, from the exact
        ABCD chain of TEM lines (velocity c / sqrt(er)); the stubs' end effect is left out.
"""
import math
import sys


def wheeler_z0(er, b, t, w):
    x = t / b
    bt = b - t
    m = 2 / (1 + 2 * x / (3 * (1 - x)))
    if x > 0:
        dw = bt * x / (math.pi * (1 - x)) * (1 - 0.5 * math.log((x / (2 - x)) ** 2 + (0.0796 * x / (w / b + 1.1 * x)) ** m))
    else:
        dw = 0.0
    wp = w + dw
    a = 4 * bt / (math.pi * wp)
    return 30 / math.sqrt(er) * math.log(1 + a * (2 * a + math.sqrt((2 * a) ** 2 + 6.27)))


def stub_chain_db(er, b, t, r0, length, w_line, w_stubs, f):
    beta = 2 * math.pi * f * math.sqrt(er) / 299792458.0
    a, bb, c, d = 1.0 + 0j, 0j, 0j, 1.0 + 0j
    for k, ws in enumerate(w_stubs):
        y = 1j * math.tan(beta * length) / wheeler_z0(er, b, t, ws)
        a, bb, c, d = a + bb * y, bb, c + d * y, d
        if k + 1 < len(w_stubs):
            z = wheeler_z0(er, b, t, w_line)
            co, si = math.cos(beta * length), math.sin(beta * length)
            a, bb, c, d = (a * co + bb * 1j * si / z, a * 1j * z * si + bb * co,
                           c * co + d * 1j * si / z, c * 1j * z * si + d * co)
    return 20 * math.log10(abs(2 / (a + bb / r0 + c * r0 + d)))


if __name__ == "__main__" and sys.argv[1] == "stubs":
    er, b, t, r0, length, w_line = (float(v) for v in sys.argv[2:8])
    stubs = [float(v) for v in sys.argv[8].split(",")]
    for f in (float(v) for v in sys.argv[9].split(",")):
        print("%.6g GHz: %.4f dB" % (f * 1e-9, stub_chain_db(er, b, t, r0, length, w_line, stubs, f)))
elif __name__ == "__main__":
    er, b, t = (float(v) for v in sys.argv[1:4])
    for w in sys.argv[4:]:
        print("W %.6g mm: Z0 %.8g ohm" % (float(w) * 1e3, wheeler_z0(er, b, t, float(w))))
