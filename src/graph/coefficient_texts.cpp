#include "graph/coefficient_texts.h"

#include <algorithm>
#include <cstdio>

#include "circuit/open_load.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "numeric/param.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

namespace {

// The coefficient of index i, 0 above the order (or for an empty polynomial).
template <class P>
long double coefficient(const P& p, int i)
{
    return i >= 0 && i <= p.or ? p.co[i] : 0.0L;
}

template <class P>
int order_of(const P& p)
{
    return std::max(0, static_cast<int>(p.or));
}

// The format block of the continuous texts: decimal with n digits.
param decimal_block(int digits)
{
    param p;
    p.qtype = 0;
    p.sigdig = digits;
    return p;
}

// A block whose `range` reads as its `ranged`: the scale of denominators and of the cascade's
// section numerators.
param ranged_block(const param& block)
{
    param p = block;
    p.range = block.ranged;
    return p;
}

// The coefficients from the highest index down, each times factor, joined by sep.
template <class P>
std::string joined(const P& p, const param& block, long double factor, const char* sep)
{
    std::string s;
    for (int i = order_of(p); i >= 0; --i) {
        if (i != order_of(p)) s += sep;
        s += format_coefficient(coefficient(p, i) * factor, block);
    }
    return s;
}

// Blanks up to width. A text that already fills it is never cut (a cut would change the
// coefficient it ends with); it gets one blank, so that a column written after it stays apart.
std::string fitted(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.resize(width, ' ');
    else
        s += ' ';
    return s;
}

// " %d" of i in a column of `width` characters, wider when the index needs it: the index is
// always followed by at least one blank.
std::string index_field(int i, std::size_t width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, " %d", i);
    std::string s = buf;
    s.resize(std::max(width, s.size() + 1), ' ');
    return s;
}

// The width of the index column for indexes up to `top`: `width`, or the widest index with its
// blanks when that is wider, so that every row of a listing keeps its columns in line.
std::size_t index_width(int top, std::size_t width)
{
    return std::max(width, index_field(std::max(0, top), 0).size());
}

std::string number_suffix(bool numbered, int j)
{
    return numbered ? std::to_string(j) : std::string();
}

// One "NAME = [c, c]" assignment with its CR LF.
template <class P>
std::string assignment(const std::string& name, const P& p, const param& block, long double factor)
{
    return name + " = [" + joined(p, block, factor, ", ") + "]\r\n";
}

constexpr const char* closing_line = "\r\n%Hit Enter Key: ";

bool cascade_form(int form) { return form == 2; }

// The standard listing's lines: from the larger order down to 0, the index, the numerator (or
// blanks above its order) fitted to `field` (widened as far as the index column is), then the
// denominator unless `with_den` is clear.
std::vector<std::string> standard_lines(const polyl& num, const polyl& den, const param& num_block,
                                        const param& den_block, long double factor, std::size_t field,
                                        bool with_den)
{
    std::vector<std::string> lines;
    const int top = std::max(order_of(num), order_of(den));
    const std::size_t index = index_width(top, 5);
    field += index - 5;
    for (int i = top; i >= 0; --i) {
        std::string line = index_field(i, index);
        if (i <= order_of(num)) line += format_coefficient(coefficient(num, i) * factor, num_block);
        line = fitted(line, field);
        if (with_den && i <= order_of(den)) line += format_coefficient(coefficient(den, i), den_block);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

long double source_divider(long double rs, long double rl)
{
    if (rs == 0 || calvera::loads::taken_as_open_load(rs, rl)) return 1.0L;
    return rl / (rs + rl);
}

long double listing_source_factor(const param& shown, const source_divider_inputs& in)
{
    if (!in.vsg_analysis || !(in.lumped || in.distributed) || shown.z || shown.proto) return 1.0L;
    double rs = 0, rl = 0;
    if (shown.Stype == 2) {
        rs = shown.prg;
        rl = shown.prl;
    } else if (shown.Stype == 3) {
        rs = shown.TRg;
        rl = shown.TRl;
    }
    if (rs == 0) return 1.0L;
    return source_divider(rs, rl);
}

long double copy_source_factor(const param& block, bool prototype_shown, const source_divider_inputs& in)
{
    if (!in.vsg_analysis || !(in.lumped || in.distributed) || prototype_shown) return 1.0L;
    if (in.lumped && block.prg != 0) return source_divider(block.prg, block.prl);
    if (in.distributed && block.TRg != 0) return source_divider(block.TRg, block.TRl);
    return 1.0L;
}

std::vector<std::string> continuous_vector_listing(const poly2l& shown, const polyml& sections, int form,
                                                   int digits, long double factor)
{
    const param block = decimal_block(digits);
    if (form == 1)
        return standard_lines(shown.num, shown.den, block, block, factor, static_cast<std::size_t>(12 + digits),
                              shown.param.fir == 0);
    const bool cascade = cascade_form(form);
    std::vector<std::string> lines{"K = " + format_coefficient(sections.k * factor, block)};
    for (int j = 1; j <= sections.npol; ++j) {
        const polys2l& s = sections.section[j];
        lines.emplace_back();
        lines.push_back("Term " + std::to_string(j) + ":");
        lines.push_back(joined(s.num, block, cascade ? 1.0L : factor, ", "));
        lines.push_back(joined(s.den, block, 1.0L, ", "));
    }
    return lines;
}

std::string continuous_num_den_text(const poly2l& shown, const polyml& sections, int form, int digits,
                                    long double factor, const vector_names& names)
{
    const param block = decimal_block(digits);
    std::string t;
    if (form < 2) {
        // A form code of exactly 1 leaves the names unnumbered; 0 numbers them with 1.
        const std::string n = number_suffix(form != 1, 1);
        t += assignment(names.numerator + n, shown.num, block, factor);
        t += assignment(names.denominator + n, shown.den, block, 1.0L);
    } else {
        const bool cascade = cascade_form(form);
        for (int j = 1; j <= sections.npol; ++j) {
            const polys2l& s = sections.section[j];
            t += assignment(names.numerator + std::to_string(j), s.num, block, cascade ? 1.0L : factor);
            t += assignment(names.denominator + std::to_string(j), s.den, block, 1.0L);
        }
        t += names.constant + " = " + format_coefficient(sections.k * factor, block);
    }
    return t + closing_line;
}

namespace {

// The root lines of one section polynomial of order 1 or more.
void root_lines(const polysl& p, int digits, std::vector<std::string>& out)
{
    if (p.or < 1) return;
    const rootl r = p.roots();
    if (r.or < 1) return;
    const complexl a = r.root[1];
    if (r.or == 2) {
        const complexl b = r.root[2];
        if (a.re != b.re || (a.re == b.re && a.im == b.im)) {
            out.push_back(value_to_text(a.re, digits));
            out.push_back(value_to_text(b.re, digits));
            return;
        }
    }
    std::string line = value_to_text(a.re, digits);
    if (a.im != 0) line += "," + value_to_text(absl(a.im), digits);
    out.push_back(line);
}

std::string comma_list(const polysl& p, int digits)
{
    std::string s;
    for (int i = order_of(p); i >= 0; --i) {
        if (i != order_of(p)) s += ",";
        s += value_to_text(coefficient(p, i), digits);
    }
    return s;
}

}  // namespace

custom_lines send_to_custom_lines(int mode, const poly2l& shown, const polyml& cascade, int digits,
                                  long double factor)
{
    custom_lines out;
    switch (mode) {
    case 0:
        for (int i = order_of(shown.num); i >= 0; --i)
            out.numerator.push_back(value_to_text(coefficient(shown.num, i) * factor, digits));
        for (int i = order_of(shown.den); i >= 0; --i)
            out.denominator.push_back(value_to_text(coefficient(shown.den, i), digits));
        break;
    case 1:
        out.numerator.push_back(value_to_text(cascade.k * factor, digits));
        for (int j = 1; j <= cascade.npol; ++j) {
            const polysl& n = cascade.section[j].num;
            if (n.or >= 0 && !(n.or == 0 && n.co[0] == 1.0L)) out.numerator.push_back(comma_list(n, digits));
        }
        for (int j = 1; j <= cascade.npol; ++j) {
            const polysl& d = cascade.section[j].den;
            if (d.or >= 0) out.denominator.push_back(comma_list(d, digits));
        }
        break;
    case 2:
        for (int j = 1; j <= cascade.npol; ++j) root_lines(cascade.section[j].num, digits, out.numerator);
        for (int j = 1; j <= cascade.npol; ++j) root_lines(cascade.section[j].den, digits, out.denominator);
        break;
    default:
        break;
    }
    return out;
}

namespace {

// The column width of the discrete listing: the digits, or a quarter of the bits.
int discrete_width(const param& block)
{
    return block.qtype == 0 ? block.sigdig : block.sigdig / 4;
}

// Digits of a decimal coefficient text that reads back to the extended value it was written from
// (value_to_text gives the shortest such text from this count on).
constexpr int round_trip_digits = 20;

// The block of the coefficient exports: in "Decimal" every coefficient with the digits that give
// its extended value back, whatever the display shows; the binary formats keep the chosen words
// (their bits are the quantisation the user asked for).
param export_block(const param& block)
{
    param p = block;
    if (p.qtype == 0) p.sigdig = round_trip_digits;
    return p;
}

}  // namespace

std::vector<std::string> discrete_vector_listing(const param& block, const poly2l& standard, const polyL& taps,
                                                 const polyml& sections, int form)
{
    const std::size_t field = static_cast<std::size_t>(13 + std::max(0, discrete_width(block)));
    const param den_block = ranged_block(block);
    if (form != 2 && form != 3) {
        if (block.fir == 0) return standard_lines(standard.num, standard.den, block, den_block, 1.0L, field, true);
        std::vector<std::string> lines;
        const std::size_t index = index_width(order_of(taps), 6);
        for (int i = order_of(taps); i >= 0; --i)
            lines.push_back(fitted(index_field(i, index) + format_coefficient(taps.co[i], block), field + index - 6));
        return lines;
    }
    const bool cascade = cascade_form(form);
    std::vector<std::string> lines{"K = " + format_coefficient(sections.k, block)};
    for (int j = 1; j <= sections.npol; ++j) {
        const polys2l& s = sections.section[j];
        lines.emplace_back();
        lines.push_back("Term " + std::to_string(j) + ":");
        lines.push_back(joined(s.num, cascade ? den_block : block, 1.0L, ", "));
        if (block.fir == 0) lines.push_back(joined(s.den, den_block, 1.0L, ", "));
    }
    return lines;
}

void align_discrete_pair(polyl& num, polyl& den)
{
    num.or = order_of(num);
    den.or = order_of(den);
    // The shorter polynomial gets zero high coefficients up to the larger order.
    const int top = std::max(num.or, den.or);
    for (polyl* p : {&num, &den}) {
        for (int i = p->or + 1; i <= top; ++i) p->co[i] = 0;
        p->or = top;
    }
    // Then each is divided by z while its constant coefficient vanishes.
    for (polyl* p : {&num, &den}) {
        long double sum = 0;
        for (int i = 0; i <= p->or; ++i) sum += absl(p->co[i]);
        int drop = 0;
        while (drop < p->or && absl(p->co[drop]) <= sum * 1e-18L) ++drop;
        if (drop > 0) shift_poly_down(*p, drop);
    }
}

std::vector<std::string> discrete_vector_file(const param& block, const poly2l& standard, const polyL& taps,
                                              const polyml& sections, int form)
{
    return discrete_vector_listing(export_block(block), standard, taps, sections, form);
}

std::string discrete_num_den_text(const param& shown_block, const param& shown_section_block, const poly2l& standard,
                                  const polyL& taps, const polyml& sections, int form, const vector_names& names)
{
    const param block = export_block(shown_block);
    const param section_block = export_block(shown_section_block);
    const bool standard_form = form != 2 && form != 3;
    if (standard_form && block.fir != 0)
        return names.numerator + " = [" + joined(taps, block, 1.0L, ", ") + "]\r\n";

    std::string t;
    // One numerator and denominator pair, with the blocks that format them.
    auto write_pair = [&](polyl num, polyl den, const param& whole, const param& num_block,
                          const param& den_block, const std::string& suffix) {
        if (whole.z != 0) align_discrete_pair(num, den);
        t += assignment(names.numerator + suffix, num, num_block, 1.0L);
        if (block.fir == 0) t += assignment(names.denominator + suffix, den, den_block, 1.0L);
    };
    if (standard_form) {
        write_pair(standard.num, standard.den, standard.param, block, ranged_block(block), "");
    } else {
        const bool cascade = cascade_form(form);
        const param section_ranged = ranged_block(section_block);
        for (int j = 1; j <= sections.npol; ++j) {
            const polys2l& s = sections.section[j];
            write_pair(polyl(s.num), polyl(s.den), section_block, cascade ? section_ranged : section_block,
                       section_ranged, std::to_string(j));
        }
        t += names.constant + " = " + format_coefficient(sections.k, block);
    }
    return t + closing_line;
}
