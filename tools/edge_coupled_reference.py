#!/usr/bin/python3
"""The response of a delivered parallel edge-coupled or hairpin band pass from its geometry
alone, written apart from the program: each coupled section's even- and odd-mode impedances
and permittivities from the finite-volume field solution of its two strips
(tools/strip_array_field.py, the wide box of tools/array_band_pass_reference.py), on
microstrip each mode's permittivity and impedance dispersed as Kirschning and Jansen's
coupled-line formulas (1984) disperse theirs, a bend's as their single strip's (1982; both
tools/coupled_line_formulas.py); each section the coupled pair open at its far ends
(Pozar, Microwave Engineering, 8.7: Z11 = -j/2 (Ze cot te + Zo cot to), Z12 = -j/2 (Ze csc te
- Zo csc to), here from the four-port with the two open ends loaded by their end
capacitances) cascaded as ABCD matrices; a hairpin's bends single strips of the field
solution; the step capacitances of the delivered filter at the junctions. The coupling of a
hairpin's own arms is left out. 50 ohm terminations, no losses. The hairpins' cross-sections
are solved on a grid twice as fine as the edge-coupled filters' (FINE_SCALES). Gives the band edges where the loss
crosses the prototype's edge loss, the largest loss between them and at the asked edges,
with the dispersion of every frequency and with the dispersion held at the centre.

Usage: edge_coupled_reference.py               (prints the figures)
       edge_coupled_reference.py --write FILE  (the C++ table of the cases and figures)
       edge_coupled_reference.py --check FILE  (checks that FILE holds every case of the list)
"""
import cmath
import math
import sys

from array_band_pass_reference import REACH, check_table, edges_of, numbers

C_LIGHT = 299792458.0
Z0 = 50.0

# Designs as delivered (thin strips), the chain from the source: each coupled section
# ("pair", width, gap, length in m, the open-end capacitance at each of its two open ends and
# the step capacitance where it joins the part before, F) and a hairpin's bends ("line",
# width, length, step capacitance before it); h is the substrate's height on microstrip, the
# ground spacing on stripline. The end and step capacitances are the program's figures. The
# prototype: `kind` 0 Butterworth, 1 Chebyshev of `ripple` dB (Chebyshev 0.1 dB unless given).
CASES = [
    dict(name="edge coupled, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm",
         form="edge", stripline=False, er=4.4, h=0.0016, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00229009131753, 0.000342354319118, 0.00761436716139, 6.14133e-14, 0.0),
                ('pair', 0.00299434324586, 0.00184626166004, 0.00745558202278, 7.69227e-14, 1.7527e-14),
                ('pair', 0.00303285561309, 0.0024477095103, 0.0074479456856, 7.77761e-14, 9.56045e-16),
                ('pair', 0.00303285561309, 0.0024477095103, 0.0074479456856, 7.77761e-14, 0.0),
                ('pair', 0.00299434324586, 0.00184626166004, 0.00745558202278, 7.69227e-14, 9.56045e-16),
                ('pair', 0.00229009131753, 0.000342354319118, 0.00761436716139, 6.14133e-14, 1.7527e-14)]),
    dict(name="edge coupled, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm",
         form="edge", stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000438646892945, 0.000195170173768, 0.00569240148591, 2.65727e-14, 0.0),
                ('pair', 0.000589953775494, 0.000723833399743, 0.00561656869751, 3.30652e-14, 8.3929e-15),
                ('pair', 0.000599766599107, 0.000920144155727, 0.00561241865349, 3.34808e-14, 5.42098e-16),
                ('pair', 0.000599766599107, 0.000920144155727, 0.00561241865349, 3.34808e-14, 0.0),
                ('pair', 0.000589953775494, 0.000723833399743, 0.00561656869751, 3.30652e-14, 5.42098e-16),
                ('pair', 0.000438646892945, 0.000195170173768, 0.00569240148591, 2.65727e-14, 8.3929e-15)]),
    dict(name="edge coupled, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, er 2.2 0.787 mm",
         form="edge", stripline=False, er=2.2, h=0.000787, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00177137444162, 9.45558411749e-05, 0.010668740208, 2.78718e-14, 0.0),
                ('pair', 0.00233756590443, 0.000748077649275, 0.0105222465622, 3.59891e-14, 8.05198e-15),
                ('pair', 0.00237610226685, 0.00104660288052, 0.0105091186459, 3.65496e-14, 5.4631e-16),
                ('pair', 0.00237610226685, 0.00104660288052, 0.0105091186459, 3.65496e-14, 0.0),
                ('pair', 0.00233756590443, 0.000748077649274, 0.0105222465622, 3.59891e-14, 5.4631e-16),
                ('pair', 0.00177137444162, 9.45558411749e-05, 0.010668740208, 2.78718e-14, 8.05198e-15)]),
    dict(name="edge coupled, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, stripline 3.2 mm",
         form="edge", stripline=True, er=2.2, h=0.0032, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00191036522141, 0.000153843758722, 0.00988546332044, 1.81661e-14, 0.0),
                ('pair', 0.00253119953774, 0.000788607919589, 0.00982422741261, 2.63274e-14, 1.06729e-14),
                ('pair', 0.00258049980027, 0.00102689345539, 0.00981916186033, 2.70003e-14, 8.47532e-16),
                ('pair', 0.00258049980027, 0.00102689345539, 0.00981916186033, 2.70003e-14, 0.0),
                ('pair', 0.00253119953774, 0.000788607919589, 0.00982422741261, 2.63274e-14, 8.47532e-16),
                ('pair', 0.00191036522141, 0.000153843758722, 0.00988546332044, 1.81661e-14, 1.06729e-14)]),
    dict(name="edge coupled, Chebyshev 0.1 dB, n 3, 5 GHz, 10 %, FR-4 1.6 mm",
         form="edge", stripline=False, er=4.4, h=0.0016, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.0022160354618, 0.000307058776087, 0.00762557838818, 5.97902e-14, 0.0),
                ('pair', 0.00295987929276, 0.00155263477679, 0.00745844987009, 7.61594e-14, 1.85553e-14),
                ('pair', 0.00295987929276, 0.00155263477679, 0.00745844987009, 7.61594e-14, 0.0),
                ('pair', 0.0022160354618, 0.000307058776087, 0.00762557838818, 5.97902e-14, 1.85553e-14)]),
    dict(name="edge coupled, Chebyshev 0.5 dB, n 7, 5 GHz, 5 %, FR-4 1.6 mm",
         form="edge", kind=1, ripple=0.5, stripline=False, er=4.4, h=0.0016, f0=5e9, fbw=0.05, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.00280645651938, 0.00093184432628, 0.00749126247969, 7.27679e-14, 0.0),
                ('pair', 0.00306420684459, 0.00411300988218, 0.00743593723065, 7.84714e-14, 6.3855e-15),
                ('pair', 0.00306977868507, 0.00486778284317, 0.00743406341074, 7.8595e-14, 0.0),
                ('pair', 0.0030705982384, 0.00499854581161, 0.00743368853206, 7.86132e-14, 0.0),
                ('pair', 0.0030705982384, 0.00499854581161, 0.00743368853206, 7.86132e-14, 0.0),
                ('pair', 0.00306977868507, 0.00486778284317, 0.00743406341074, 7.8595e-14, 0.0),
                ('pair', 0.00306420684459, 0.00411300988218, 0.00743593723065, 7.84714e-14, 0.0),
                ('pair', 0.00280645651938, 0.00093184432628, 0.00749126247969, 7.27679e-14, 6.3855e-15)]),
    dict(name="edge coupled, Chebyshev 0.5 dB, n 7, 5 GHz, 5 %, alumina 0.635 mm",
         form="edge", kind=1, ripple=0.5, stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.05, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.000547594644295, 0.000418364880238, 0.00562980809126, 3.12649e-14, 0.0),
                ('pair', 0.000607894869766, 0.00146676697129, 0.00560348076341, 3.38248e-14, 3.32023e-15),
                ('pair', 0.000608688641056, 0.00171368629651, 0.00560347154097, 3.38584e-14, 0.0),
                ('pair', 0.000608770924473, 0.00175629652438, 0.00560345228533, 3.38619e-14, 0.0),
                ('pair', 0.000608770924473, 0.00175629652438, 0.00560345228533, 3.38619e-14, 0.0),
                ('pair', 0.000608688641056, 0.00171368629651, 0.00560347154097, 3.38584e-14, 0.0),
                ('pair', 0.000607894869766, 0.00146676697129, 0.00560348076341, 3.38248e-14, 0.0),
                ('pair', 0.000547594644295, 0.000418364880238, 0.00562980809126, 3.12649e-14, 3.32023e-15)]),
    dict(name="edge coupled, Chebyshev 0.5 dB, n 3, 5 GHz, 20 %, er 2.2 0.787 mm",
         form="edge", kind=1, ripple=0.5, stripline=False, er=2.2, h=0.000787, f0=5e9, fbw=0.2, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.0015779471742, 6.09001007087e-05, 0.0106987085481, 2.5155e-14, 0.0),
                ('pair', 0.00209861767949, 0.000247966570699, 0.0105770088685, 3.25352e-14, 7.56452e-15),
                ('pair', 0.00209861767949, 0.000247966570699, 0.0105770088685, 3.25352e-14, 0.0),
                ('pair', 0.0015779471742, 6.09001007087e-05, 0.0106987085481, 2.5155e-14, 7.56452e-15)]),
    dict(name="edge coupled, Chebyshev 0.5 dB, n 3, 5 GHz, 20 %, FR-4 1.6 mm",
         form="edge", kind=1, ripple=0.5, stripline=False, er=4.4, h=0.0016, f0=5e9, fbw=0.2, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.00202405380981, 0.000238450144805, 0.00767980292612, 5.55846e-14, 0.0),
                ('pair', 0.00271485778371, 0.000744495190482, 0.00752680695673, 7.07474e-14, 1.75391e-14),
                ('pair', 0.00271485778371, 0.000744495190482, 0.00752680695673, 7.07474e-14, 0.0),
                ('pair', 0.00202405380981, 0.000238450144805, 0.00767980292612, 5.55846e-14, 1.75391e-14)]),
    dict(name="edge coupled, Chebyshev 0.5 dB, n 7, 5 GHz, 20 %, stripline 3.2 mm",
         form="edge", kind=1, ripple=0.5, stripline=True, er=2.2, h=0.0032, f0=5e9, fbw=0.2, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.00175296909288, 0.00011876057004, 0.00986744191109, 1.62055e-14, 0.0),
                ('pair', 0.00233070558556, 0.000392567971513, 0.00981153716628, 2.36255e-14, 9.932e-15),
                ('pair', 0.00242915025099, 0.000530278820469, 0.00980165053963, 2.49451e-14, 1.69239e-15),
                ('pair', 0.00244204019179, 0.000554079400384, 0.00980034680273, 2.51189e-14, 0.0),
                ('pair', 0.00244204019179, 0.000554079400384, 0.00980034680273, 2.51189e-14, 0.0),
                ('pair', 0.00242915025099, 0.000530278820469, 0.00980165053963, 2.49451e-14, 0.0),
                ('pair', 0.00233070558556, 0.000392567971513, 0.00981153716628, 2.36255e-14, 1.69239e-15),
                ('pair', 0.00175296909288, 0.00011876057004, 0.00986744191109, 1.62055e-14, 9.932e-15)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm",
         form="hairpin", stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000252115731726, 9.17217333876e-05, 0.0032793108096, 1.80791e-14, 0),
                ('line', 0.000616618419596, 0.00518397947161, 2.01775e-14),
                ('pair', 0.000540536767131, 0.000387499243964, 0.0030396085594, 3.09639e-14, 4.21159e-15),
                ('line', 0.000616618419596, 0.00522496602526, 4.21159e-15),
                ('pair', 0.000566888137462, 0.000511664472356, 0.0030211879133, 3.20862e-14, 2.75288e-15),
                ('line', 0.000616618419596, 0.00523767391739, 2.75288e-15),
                ('pair', 0.000566888137462, 0.000511664472356, 0.0030211879133, 3.20862e-14, 2.75288e-15),
                ('line', 0.000616618419596, 0.00522496602526, 2.75288e-15),
                ('pair', 0.000540536767131, 0.000387499243964, 0.0030396085594, 3.09639e-14, 4.21159e-15),
                ('line', 0.000616618419596, 0.00518397947161, 4.21159e-15),
                ('pair', 0.000252115731726, 9.17217333876e-05, 0.0032793108096, 1.80791e-14, 2.01775e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, er 2.2 0.787 mm",
         form="hairpin", stripline=False, er=2.2, h=0.000787, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00141065884577, 4.27237885347e-05, 0.00676012599275, 2.28292e-14, 0),
                ('line', 0.00242615510825, 0.00805138743226, 1.43511e-14),
                ('pair', 0.00224170227306, 0.000432364155739, 0.00649573183647, 3.4599e-14, 2.6067e-15),
                ('line', 0.00242615510825, 0.00810839201636, 2.6067e-15),
                ('pair', 0.00231616387356, 0.000644850046067, 0.00647006204552, 3.56783e-14, 1.55441e-15),
                ('line', 0.00242615510825, 0.00812669565303, 1.55441e-15),
                ('pair', 0.00231616387356, 0.000644850046067, 0.00647006204552, 3.56783e-14, 1.55441e-15),
                ('line', 0.00242615510825, 0.00810839201636, 1.55441e-15),
                ('pair', 0.00224170227306, 0.000432364155739, 0.00649573183647, 3.4599e-14, 2.6067e-15),
                ('line', 0.00242615510825, 0.00805138743226, 2.6067e-15),
                ('pair', 0.00141065884577, 4.27237885347e-05, 0.00676012599275, 2.28292e-14, 1.43511e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, stripline 3.2 mm",
         form="hairpin", stripline=True, er=2.2, h=0.0032, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00174505568593, 0.00011548089814, 0.00703944982253, 1.61083e-14, 0),
                ('line', 0.00265319112576, 0.00574956812719, 1.5612e-14),
                ('pair', 0.00249908638792, 0.000688157651965, 0.00694660726854, 2.58909e-14, 2.64925e-15),
                ('line', 0.00265319112576, 0.00576985387813, 2.64925e-15),
                ('pair', 0.00256094592518, 0.000914126669541, 0.00693969290143, 2.6733e-14, 1.58581e-15),
                ('line', 0.00265319112576, 0.00578043321049, 1.58581e-15),
                ('pair', 0.00256094592518, 0.000914126669541, 0.00693969290143, 2.6733e-14, 1.58581e-15),
                ('line', 0.00265319112576, 0.00576985387813, 1.58581e-15),
                ('pair', 0.00249908638792, 0.000688157651965, 0.00694660726854, 2.58909e-14, 2.64925e-15),
                ('line', 0.00265319112576, 0.00574956812719, 2.64925e-15),
                ('pair', 0.00174505568593, 0.00011548089814, 0.00703944982253, 1.61083e-14, 1.5612e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 0.8 mm",
         form="hairpin", stripline=False, er=4.4, h=0.0008, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000625212648046, 6.24078116085e-05, 0.00438866559782, 1.92586e-14, 0),
                ('line', 0.00153105465522, 0.00781851145766, 2.25497e-14),
                ('pair', 0.00134347273661, 0.000352299785188, 0.00396033154797, 3.50662e-14, 4.66959e-15),
                ('line', 0.00153105465522, 0.00790719598091, 4.66959e-15),
                ('pair', 0.00141197547652, 0.000514568775518, 0.00392860619991, 3.65771e-14, 2.96431e-15),
                ('line', 0.00153105465522, 0.00793138983169, 2.96431e-15),
                ('pair', 0.00141197547652, 0.000514568775518, 0.00392860619991, 3.65771e-14, 2.96431e-15),
                ('line', 0.00153105465522, 0.00790719598091, 2.96431e-15),
                ('pair', 0.00134347273661, 0.000352299785188, 0.00396033154797, 3.50662e-14, 4.66959e-15),
                ('line', 0.00153105465522, 0.00781851145766, 4.66959e-15),
                ('pair', 0.000625212648046, 6.24078116085e-05, 0.00438866559782, 1.92586e-14, 2.25497e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, FR-4 1.6 mm",
         form="hairpin", stripline=False, er=4.4, h=0.0016, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000206606133144, 4.59888468899e-05, 0.00321819417374, 1.19139e-14, 0),
                ('line', 0.000752406932992, 0.0091700185889, 1.97123e-14),
                ('pair', 0.000599509392716, 0.000750990503017, 0.00274722606466, 2.31607e-14, 5.52209e-15),
                ('line', 0.000752406932992, 0.0106522429665, 5.52209e-15),
                ('pair', 0.000657879932546, 0.00106995027463, 0.00270631083785, 2.4642e-14, 3.41396e-15),
                ('line', 0.000752406932992, 0.0107116772804, 3.41396e-15),
                ('pair', 0.000657879932546, 0.00106995027463, 0.00270631083785, 2.4642e-14, 3.41396e-15),
                ('line', 0.000752406932992, 0.0106522429665, 3.41396e-15),
                ('pair', 0.000599509392716, 0.000750990503017, 0.00274722606466, 2.31607e-14, 5.52209e-15),
                ('line', 0.000752406932992, 0.0091700185889, 5.52209e-15),
                ('pair', 0.000206606133144, 4.59888468899e-05, 0.00321819417374, 1.19139e-14, 1.97123e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 3, 5 GHz, 10 %, alumina 0.635 mm",
         form="hairpin", stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000224058485377, 8.59693056689e-05, 0.00331617672109, 1.67016e-14, 0),
                ('line', 0.000616618419596, 0.00517067380071, 2.17306e-14),
                ('pair', 0.000519843222589, 0.000325795021465, 0.0030525747664, 3.00794e-14, 5.35711e-15),
                ('line', 0.000616618419596, 0.00519315605933, 5.35711e-15),
                ('pair', 0.000519843222589, 0.000325795021465, 0.0030525747664, 3.00794e-14, 5.35711e-15),
                ('line', 0.000616618419596, 0.00517067380071, 5.35711e-15),
                ('pair', 0.000224058485377, 8.59693056689e-05, 0.00331617672109, 1.67016e-14, 2.17306e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 7, 5 GHz, 10 %, alumina 0.635 mm",
         form="hairpin", stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000259665816193, 9.35980968421e-05, 0.0032718036105, 1.84434e-14, 0),
                ('line', 0.000616618419596, 0.00518323640117, 1.97596e-14),
                ('pair', 0.000544693117411, 0.000402373999729, 0.00303871756007, 3.11412e-14, 3.98151e-15),
                ('line', 0.000616618419596, 0.00522388870233, 3.98151e-15),
                ('pair', 0.000570674325656, 0.000535658713055, 0.00302029418075, 3.22471e-14, 2.54329e-15),
                ('line', 0.000616618419596, 0.00523750326397, 2.54329e-15),
                ('pair', 0.000574109287082, 0.000561582615383, 0.00301769509388, 3.2393e-14, 2.35315e-15),
                ('line', 0.000616618419596, 0.00523898584152, 2.35315e-15),
                ('pair', 0.000574109287082, 0.000561582615383, 0.00301769509388, 3.2393e-14, 2.35315e-15),
                ('line', 0.000616618419596, 0.00523750326397, 2.35315e-15),
                ('pair', 0.000570674325656, 0.000535658713055, 0.00302029418075, 3.22471e-14, 2.54329e-15),
                ('line', 0.000616618419596, 0.00522388870233, 2.54329e-15),
                ('pair', 0.000544693117411, 0.000402373999729, 0.00303871756007, 3.11412e-14, 3.98151e-15),
                ('line', 0.000616618419596, 0.00518323640117, 3.98151e-15),
                ('pair', 0.000259665816193, 9.35980968421e-05, 0.0032718036105, 1.84434e-14, 1.97596e-14)]),
    dict(name="hairpin, Chebyshev 0.5 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm",
         form="hairpin", kind=1, ripple=0.5, stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=0.500051, ripple_db=0.500051,
         chain=[('pair', 0.000337155003349, 0.000122117030533, 0.00318925275965, 2.20609e-14, 0),
                ('line', 0.000616618419596, 0.00521327835391, 1.547e-14),
                ('pair', 0.000555810151713, 0.000453375877012, 0.00303102994798, 3.16149e-14, 3.36612e-15),
                ('line', 0.000616618419596, 0.005231706963, 3.36612e-15),
                ('pair', 0.000572038477624, 0.000547496339012, 0.00301925330641, 3.2305e-14, 2.46778e-15),
                ('line', 0.000616618419596, 0.00523796099499, 2.46778e-15),
                ('pair', 0.000572038477624, 0.000547496339012, 0.00301925330641, 3.2305e-14, 2.46778e-15),
                ('line', 0.000616618419596, 0.005231706963, 2.46778e-15),
                ('pair', 0.000555810151713, 0.000453375877012, 0.00303102994798, 3.16149e-14, 3.36612e-15),
                ('line', 0.000616618419596, 0.00521327835391, 3.36612e-15),
                ('pair', 0.000337155003349, 0.000122117030533, 0.00318925275965, 2.20609e-14, 1.547e-14)]),
    dict(name="hairpin, Butterworth, n 5, 5 GHz, 10 %, alumina 0.635 mm",
         form="hairpin", kind=0, ripple=0.0, stripline=False, er=9.8, h=0.000635, f0=5e9, fbw=0.1, edge_db=3.010300, ripple_db=3.010300,
         chain=[('pair', 9.51425641271e-05, 7.65833354609e-05, 0.0035853740539, 9.68696e-15, 0),
                ('line', 0.000616618419596, 0.00516474493436, 2.88669e-14),
                ('pair', 0.000509573830856, 0.000304844927153, 0.00305517882107, 2.96393e-14, 5.92559e-15),
                ('line', 0.000616618419596, 0.00522865136776, 5.92559e-15),
                ('pair', 0.000573764031052, 0.000559895798955, 0.00301120989409, 3.23783e-14, 2.37226e-15),
                ('line', 0.000616618419596, 0.0052373752647, 2.37226e-15),
                ('pair', 0.000573764031052, 0.000559895798955, 0.00301120989409, 3.23783e-14, 2.37226e-15),
                ('line', 0.000616618419596, 0.00522865136776, 2.37226e-15),
                ('pair', 0.000509573830856, 0.000304844927153, 0.00305517882107, 2.96393e-14, 5.92559e-15),
                ('line', 0.000616618419596, 0.00516474493436, 5.92559e-15),
                ('pair', 9.51425641271e-05, 7.65833354609e-05, 0.0035853740539, 9.68696e-15, 2.88669e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 7, 5 GHz, 10 %, stripline 3.2 mm",
         form="hairpin", stripline=True, er=2.2, h=0.0032, f0=5e9, fbw=0.1, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.00176297398686, 0.000118677628732, 0.00703451159318, 1.63286e-14, 0),
                ('line', 0.00265319112576, 0.00575618374716, 1.53039e-14),
                ('pair', 0.0025084730595, 0.000715374091722, 0.00694312314787, 2.60183e-14, 2.48788e-15),
                ('line', 0.00265319112576, 0.00577724394697, 2.48788e-15),
                ('pair', 0.00256919640193, 0.000957941236666, 0.00693633748914, 2.68457e-14, 1.44397e-15),
                ('line', 0.00265319112576, 0.0057888421697, 1.44397e-15),
                ('pair', 0.00257694730914, 0.00100495231771, 0.00693547296203, 2.69517e-14, 1.31073e-15),
                ('line', 0.00265319112576, 0.00579022096486, 1.31073e-15),
                ('pair', 0.00257694730914, 0.00100495231771, 0.00693547296203, 2.69517e-14, 1.31073e-15),
                ('line', 0.00265319112576, 0.0057888421697, 1.31073e-15),
                ('pair', 0.00256919640193, 0.000957941236666, 0.00693633748914, 2.68457e-14, 1.44397e-15),
                ('line', 0.00265319112576, 0.00577724394697, 1.44397e-15),
                ('pair', 0.0025084730595, 0.000715374091722, 0.00694312314787, 2.60183e-14, 2.48788e-15),
                ('line', 0.00265319112576, 0.00575618374716, 2.48788e-15),
                ('pair', 0.00176297398686, 0.000118677628732, 0.00703451159318, 1.63286e-14, 1.53039e-14)]),
]


def pair_dispersion(w, s, h, er, f):
    """Kirschning and Jansen's (1984) dispersion of the two modes, as (Fe, Fo, re, ro): each
    mode's permittivity e(f) = er - (er - e(0)) / (1 + F), its impedance Z(f) = Z(0) r."""
    import coupled_line_formulas as cf
    z0e, z0o, e0e, e0o = cf.coupled_microstrip(w, s, h, 0.0, er, 0.0)
    zfe, zfo, efe, efo = cf.coupled_microstrip(w, s, h, 0.0, er, f)
    return ((efe - e0e) / (er - efe), (efo - e0o) / (er - efo), zfe / z0e, zfo / z0o)


def single_dispersion(w, h, er, f):
    """The single strip's (Kirschning and Jansen 1982): (F, r) as for the pair."""
    import coupled_line_formulas as cf
    u, fn = w / h, f * 1e-9 * h * 1e3
    e0 = cf.ms_eeff(u, er)
    ef = cf.ms_eeff_dispersed(u, er, e0, fn)
    return (ef - e0) / (er - ef), cf.ms_z_dispersed(u, er, e0, ef, 1.0, fn)


# The grid scales of the field solution (tools/strip_array_field.py: the last two are
# extrapolated). The default grid leaves the modes of a hairpin's sections on alumina 0.3 % high
# in Zo (the middle section of the 0.5 dB hairpin, w/h 0.88, s/h 0.71, static Zo 42.963, 42.580
# and 42.453 ohm on the grids (2, 1), (1, 0.5) and (0.5, 0.25)), and a fifth-order hairpin's
# ripple follows an error of 0.2 % in its sections' modes by some 0.05 dB each: the hairpins
# are solved on the finer grid.
DEFAULT_SCALES = (1.0, 0.5)
FINE_SCALES = (0.5, 0.25)


# The field solutions, keyed by (kind, width, gap, h, er, stripline, scales); `solve_all` fills
# it for a list of cases at once.
SOLVED = {}


def solution(key):
    """(key, (C, C0)) of one cross-section: a coupled pair ("pair") or a single strip ("line",
    its neighbour 60 h away)."""
    import strip_array_field as field
    kind, w, s, h, er, stripline, scales = key
    gaps = [s] if kind == "pair" else [60.0 * h]
    return key, field.capacitances(w, gaps, h, er, stripline=stripline, scales=scales, reach=REACH)


def solved(key):
    if key not in SOLVED:
        SOLVED[key] = solution(key)[1]
    return SOLVED[key]


def pair_modes(w, s, h, er, stripline, scales=DEFAULT_SCALES):
    """(Ze, Zo, ee, eo) of two strips of width w, gap s, quasi-static."""
    c, c0 = solved(("pair", w, s, h, er, stripline, scales))
    ce, co = c[0, 0] + c[0, 1], c[0, 0] - c[0, 1]
    ce0, co0 = c0[0, 0] + c0[0, 1], c0[0, 0] - c0[0, 1]
    return (1.0 / (C_LIGHT * math.sqrt(ce * ce0)), 1.0 / (C_LIGHT * math.sqrt(co * co0)),
            ce / ce0, co / co0)


def single_modes(w, h, er, stripline, scales=DEFAULT_SCALES):
    c, c0 = solved(("line", w, 0.0, h, er, stripline, scales))
    return 1.0 / (C_LIGHT * math.sqrt(c[0, 0] * c0[0, 0])), c[0, 0] / c0[0, 0]


def keys_of(case):
    """The cross-sections the case's response needs."""
    er, stripline = case["er"], case["stripline"]
    h = case["h"] / 2.0 if stripline else case["h"]
    scales = FINE_SCALES if case["form"] == "hairpin" else DEFAULT_SCALES
    keys = []
    for e in case["chain"]:
        keys.append(("pair", e[1], e[2], h, er, stripline, scales) if e[0] == "pair"
                    else ("line", e[1], 0.0, h, er, stripline, scales))
    return keys


def solve_all(cases, pool):
    """Every cross-section of the cases, solved on the pool's workers."""
    wanted = sorted({k for case in cases for k in keys_of(case)} - set(SOLVED), key=repr)
    for key, value in pool.map(solution, wanted):
        SOLVED[key] = value


def pair_abcd(ze, zo, te, to, yend):
    """ABCD of the pair between the near end of one strip and the far end of the other, the
    other two ends open, each loaded by the admittance yend (the four-port of the even and odd
    modes, its two loaded ports eliminated)."""
    import numpy as np
    ye, yo = 1.0 / ze, 1.0 / zo
    s = -0.5j * (ye / cmath.tan(te) + yo / cmath.tan(to))
    m = -0.5j * (ye / cmath.tan(te) - yo / cmath.tan(to))
    t = 0.5j * (ye / cmath.sin(te) + yo / cmath.sin(to))
    x = 0.5j * (ye / cmath.sin(te) - yo / cmath.sin(to))
    # ports: near a, near b, far a, far b
    Y = np.array([[s, m, t, x], [m, s, x, t], [t, x, s, m], [x, t, m, s]], dtype=complex)
    keep, drop = [0, 3], [1, 2]
    Ydd = Y[np.ix_(drop, drop)] + yend * np.eye(2)
    Y2 = Y[np.ix_(keep, keep)] - Y[np.ix_(keep, drop)] @ np.linalg.solve(Ydd, Y[np.ix_(drop, keep)])
    y11, y12, y21, y22 = Y2[0, 0], Y2[0, 1], Y2[1, 0], Y2[1, 1]
    return -y22 / y21, -1.0 / y21, -(y11 * y22 - y12 * y21) / y21, -y11 / y21


def response(case, frozen=False):
    er, stripline = case["er"], case["stripline"]
    h = case["h"] / 2.0 if stripline else case["h"]
    scales = FINE_SCALES if case["form"] == "hairpin" else DEFAULT_SCALES
    parts = []
    for e in case["chain"]:
        if e[0] == "pair":
            _, w, s, l, cap, capj = e
            parts.append(("pair", pair_modes(w, s, h, er, stripline, scales), w, l, cap, capj, s))
        else:
            _, w, l, capj = e
            parts.append(("line", single_modes(w, h, er, stripline, scales), w, l, 0.0, capj, 0.0))

    def loss_db(f):
        k = 2.0 * math.pi * f / C_LIGHT
        y = 2j * math.pi * f
        A, B, C, D = 1 + 0j, 0j, 0j, 1 + 0j
        chain = []
        fd = case["f0"] if frozen else f
        for kind, mds, w, l, cap, capj, s in parts:
            if capj:
                chain.append((1, 0, y * capj, 1))
            if kind == "pair":
                ze, zo, ee, eo = mds
                if not stripline:
                    Fe, Fo, re, ro = pair_dispersion(w, s, h, er, fd)
                    ze, zo = ze * re, zo * ro
                    ee, eo = er - (er - ee) / (1.0 + Fe), er - (er - eo) / (1.0 + Fo)
                chain.append(pair_abcd(ze, zo, k * l * math.sqrt(ee), k * l * math.sqrt(eo), y * cap))
            else:
                z, e = mds
                if not stripline:
                    F, r = single_dispersion(w, h, er, fd)
                    z, e = z * r, er - (er - e) / (1.0 + F)
                th = k * l * math.sqrt(e)
                chain.append((cmath.cos(th), 1j * z * cmath.sin(th), 1j * cmath.sin(th) / z, cmath.cos(th)))
        for a, b, c, d in chain:
            A, B, C, D = A * a + B * c, A * b + B * d, C * a + D * c, C * b + D * d
        return -20.0 * math.log10(abs(2.0 / (A + B / Z0 + C * Z0 + D)))

    return loss_db


def band_edges(case, frozen):
    """Lower and upper edge (% of f0 from the asked ones: the outermost crossings of the edge
    loss), the largest loss between them and at the asked edges (dB)."""
    return edges_of(response(case, frozen), case, points=800, inner=800)


def both(case):
    return band_edges(case, False), band_edges(case, True)


def table(rows):
    out = ["// Written by tools/edge_coupled_reference.py --write: the delivered edge-coupled and hairpin",
           "// filters and their response from the field solution of each section's two strips (edges",
           "// in % of f0 from the asked ones, largest loss between the edges and at the asked edges in",
           "// dB), dispersed at every frequency and held at the centre; a hairpin's bend lengths.",
           "const edge_reference_row edge_reference_rows[] = {"]
    for case, disp, held in rows:
        secs = [e for e in case["chain"] if e[0] == "pair"]
        out.append(f'    {{"{case["name"]}", {case.get("kind", 1)}, {case.get("ripple", 0.1)!r}L, '
                   f'{1 if case["form"] == "hairpin" else 0}, '
                   f'{1 if case["stripline"] else 0}, {case["er"]!r}L, {case["h"]!r}L, {case["f0"]!r}L, '
                   f'{case["fbw"]!r}L, {len(secs) - 1},')
        out.append(f'     {numbers([s[1] for s in secs])}, {numbers([s[2] for s in secs])}, {numbers([s[3] for s in secs])},')
        bends = [e[2] for e in case["chain"] if e[0] == "line"]
        out.append("     " + numbers([round(v, 4) for v in disp]) + ", " + numbers([round(v, 4) for v in held])
                   + (", " + numbers(bends) if bends else "") + "},")
    out.append("};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check_table(CASES, argv[2])
    out = sys.stderr if len(argv) == 3 else sys.stdout
    import multiprocessing
    # (a cross-section on the hairpins' fine grid takes up to 7 GB while it is solved)
    with multiprocessing.Pool(2) as pool:
        solve_all(CASES, pool)
    # (workers started now inherit the solutions)
    with multiprocessing.Pool(4) as pool:
        figures = pool.map(both, CASES)
    rows = []
    for case, (disp, held) in zip(CASES, figures):
        rows.append((case, disp, held))
        print(case["name"], file=out)
        for what, r in (("dispersed", disp), ("held at f0", held)):
            print(f"  {what}: lower edge {r[0]:+.3f} %, upper edge {r[1]:+.3f} % of f0, largest loss between "
                  f"them {r[2]:.3f} dB, at the asked edges {r[3]:.3f} dB (designed {case['ripple_db']:.2f} dB)",
                  file=out)
    if len(argv) == 3 and argv[1] == "--write":
        with open(argv[2], "w") as f:
            f.write(table(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
