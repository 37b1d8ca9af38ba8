// A tabulated complex termination as netlist lines the simulator runs (see the header).

#include "export/netlist_termination.h"

#include "export/netlist_text.h"

namespace {

constexpr long double two_pi = 6.283185307179586476925286766559L;

// A number of the expression; a negative one in parentheses, so that no operator is followed
// by a sign.
std::string number(long double x, int digits)
{
    const std::string s = netlist_text("%.*G", digits, static_cast<double>(x));
    return s[0] == '-' ? "(" + s + ")" : s;
}

// The body of the function of the table's own frequency w that gives the real (or imaginary)
// part of the termination, the rows' evaluation rule written out: the end rows' values at and
// beyond them, then row by row a row's own value at its frequency and the straight line to the
// next row between the two (a pair of rows at one frequency has no line between them), and the
// last but one row's value, which only a table whose frequencies are out of order reaches.
// One continuation line per row.
std::vector<std::string> part_function(const netlist_table_termination& t, bool imaginary)
{
    const termination_table_view& v = t.table;
    const int n = v.count;
    const long double divisor = t.hz ? two_pi : 1.0L;
    const long double factor = t.halve ? 0.5L : 1.0L;
    const auto f = [&](int i) { return v.freq[i] / divisor; };
    const auto z = [&](int i) { return factor * (imaginary ? v.value[i].im : v.value[i].re); };
    const auto num = [&](long double x) { return number(x, t.digits); };
    const std::string head = ".func " + t.name + (imaginary ? "_im" : "_re") + "(w) {";
    if (n == 0) return {head + num(z(0)) + "}"};
    std::vector<std::string> out;
    out.push_back(head + "w >= " + num(f(n)) + " ? " + num(z(n)) + " : w <= " + num(f(0)) + " ? " + num(z(0)));
    for (int i = 0; i < n; ++i) {
        std::string row = "+ : w == " + num(f(i)) + " ? " + num(z(i));
        if (f(i + 1) > f(i)) {
            const long double slope = (z(i + 1) - z(i)) / (f(i + 1) - f(i));
            row += " : w > " + num(f(i)) + " && w <= " + num(f(i + 1)) + " ? " + num(z(i)) + " + " + num(slope) +
                   "*(w - " + num(f(i)) + ")";
        }
        out.push_back(row);
    }
    out.push_back("+ : " + num(z(n - 1)) + "}");
    return out;
}

}  // namespace

void append_table_termination(std::vector<std::string>& lines, const netlist_table_termination& t)
{
    const std::string& r = t.name;
    const std::string w = t.hz ? "hertz" : "6.283185307179586*hertz";
    const std::string ohms = number(t.transient_ohms, t.digits);
    lines.push_back("* " + r + " " + t.from + " " + t.to + " " + t.expression);
    lines.push_back(netlist_text("* AC: the table, linear in %s between its rows and held at its end rows beyond them; "
                                 "transient: %s ohm",
                                 t.hz ? "F" : "W", ohms.c_str()));
    for (bool imaginary : {false, true})
        for (const std::string& l : part_function(t, imaginary)) lines.push_back(l);
    lines.push_back("V" + r + " " + t.from + " " + r + "a 0");
    lines.push_back("B" + r + " " + r + "a " + r + "b V={i(V" + r + ")*(time > 0 ? " + ohms + " : " + r + "_re(" + w +
                    "))}");
    lines.push_back("L" + r + " " + r + "b " + t.to + " L={time > 0 || hertz <= 0 ? 0 : " + r + "_im(" + w +
                    ")/(6.283185307179586*hertz)}");
}
