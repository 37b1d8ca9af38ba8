#!/usr/bin/python3
"""Pass-band S21 and S11 levels of a doubly terminated ladder, from textbook closed forms.

A lossless ladder that is a through connection at some frequency passes 4 Rs Rl / (Rs + Rl)^2 of
the available power there.  Its response shape asks for h0 there (1, or 1 / (1 + eps^2) at the
bottom of an even-order Chebyshev / elliptic ripple), so the delivered peak is min(1, K / h0) and
the worst pass-band transmission is the shape's edge level times that peak; |S11|^2 = 1 - |S21|^2.
A two-sided band pass (different orders below and above the band) has no through point: its
ladder passes K at the shape's peak (peak 1), so its levels are those of h0 = 1.
Prints the rows the host goal test holds the export to.
"""
import math

rows = [
    # name, edge level dB, even-ripple-at-through-point, rs, rl
    ("elliptic 5 high pass 50/25, 0.1 dB", -0.1, False, 50, 25),
    ("chebyshev 4 low pass 50/200, 0.5 dB", -0.5, True, 50, 200),
    ("chebyshev 4 band pass evenor 50/100, 0.5 dB", -0.5, False, 50, 100),
    ("butterworth 5 low pass 50/75, half power", 10 * math.log10(0.5), False, 50, 75),
    ("equal terminations 50/50, 0.1 dB", -0.1, False, 50, 50),
    ("elliptic 6 band stop 50/10, 0.2 dB", -0.2, True, 50, 10),
    ("elliptic 5 high pass from a 1 milliohm source into 25, 0.1 dB", -0.1, False, 1e-3, 25),
    ("two-sided elliptic 5/3 band pass 50/25, 0.5 dB", -0.5, False, 50, 25),
    ("two-sided chebyshev II 5/3 band pass 50/100, 3.0103 dB", -3.0103, False, 50, 100),
    # Odd-order designs with added zeros keep a through point where their shape peaks.
    ("chebyshev 5 with an added zero 50/75, 0.5 dB", -0.5, False, 50, 75),
    ("chebyshev 5 with an added zero 50/200, 0.5 dB", -0.5, False, 50, 200),
    ("butterworth 5 with added zeros 50/75, half power", 10 * math.log10(0.5), False, 50, 75),
]
for name, edge, even, rs, rl in rows:
    k = 4 * rs * rl / (rs + rl) ** 2
    h0 = 10 ** (-abs(edge) / 10) if even else 1.0
    peak = min(1.0, k / h0)
    s21 = -abs(edge) + 10 * math.log10(peak)
    s11 = 10 * math.log10(1 - 10 ** (s21 / 10))
    print(f"{name}: S21 {s21:.9f} dB  S11 {s11:.9f} dB")
# The even-order Chebyshev at its own ratio (Rl/Rs = (sqrt(1+e^2)+e)^2) has no flat loss.
e = math.sqrt(10 ** 0.05 - 1)
r = (math.sqrt(1 + e * e) + e) ** 2
print(f"chebyshev 4 design ratio {r:.12f}: K*(1+e^2) = {4*r/(1+r)**2*(1+e*e):.15f}")
# The stop band is lowered by the same flat loss: a stop attenuation of 40 dB below the shape's
# peak lies at -40 dB + 10 log10(peak) between the terminations; its S11 twin
# 10 log10(1 - |S21|^2).
for name, edge, even, rs, rl in rows:
    k = 4 * rs * rl / (rs + rl) ** 2
    h0 = 10 ** (-abs(edge) / 10) if even else 1.0
    stop = -40 + 10 * math.log10(min(1.0, k / h0))
    print(f"{name}: stop S21 {stop:.9f} dB  S11 {10 * math.log10(1 - 10 ** (stop / 10)):.9f} dB")
