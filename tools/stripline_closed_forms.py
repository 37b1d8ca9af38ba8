#!/usr/bin/python3
"""Wheeler's stripline formula with strip thickness, for outside checks of single strips.

H. A. Wheeler, "Transmission-line properties of a strip line between parallel planes",
IEEE Trans. MTT-26 (1978) 866, eqs. as summarised by Wadell, Transmission Line Design
Handbook (1991) 3.5: b is the ground-plane spacing, t the strip thickness, W the width.

    stripline_closed_forms.py ER B T W [W ...]      Z0 of each width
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


if __name__ == "__main__":
    er, b, t = (float(v) for v in sys.argv[1:4])
    for w in sys.argv[4:]:
        print("W %.6g mm: Z0 %.8g ohm" % (float(w) * 1e3, wheeler_z0(er, b, t, float(w))))
