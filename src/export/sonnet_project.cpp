/*
 * Turns a filter line into the text of a Sonnet project and puts it on disk. The box computation
 * works in metres: it measures the layout with a walk, picks a cell from wavelength and smallest
 * features, and rounds the cell counts. The text builder scales that box to project units,
 * measures twice more to fix polygon count, centre line and ports, then appends the records in
 * order to one string. The disk step runs last, on finished text. The `transline` is shared and
 * changed on the way: cell sizes, and in some cases the buffer options, are stored back into it,
 * so the box must be computed before the later walks.
 */
#include "export/sonnet_project.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

#include "circuit/lines/records.h"
#include "circuit/lines/layout_columns.h"
#include "export/netlist_text.h"
#include "export/sonnet_coupled.h"
#include "numeric/guarded.h"
#include "platform/atomic_file.h"
#include "platform/handler_guard.h"

namespace calvera::layout {

namespace {

// Also stands in for a zero or unusable cell size, so that `std::min` ignores it; the tests `mX <
// F1` and `mY < F1` ask whether a feature was found.
constexpr double F1 = 1e300;  // a missing feature
constexpr double two_pi_c = 1883651567.3088531;
constexpr double pi_c = 941825783.6544266;
constexpr double pi = 3.14159265358979323846;

double D(long double v) { return static_cast<double>(v); }

// Nearest integer, an exact half going down, kept inside the 64-bit range (NaN gives 0).
std::int64_t nearest64(double v)
{
    // NaN and out-of-range values are caught before the cast, since converting them to an integer
    // is undefined. 2.5 gives ceil(2.0) = 2, 2.6 gives 3 and -2.5 gives -3.
    if (std::isnan(v)) return 0;
    const double r = std::ceil(v - 0.5);
    if (r >= 9.0e18) return INT64_C(9000000000000000000);
    if (r <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(r);
}

// Drops the fraction towards zero (7.9 gives 7, -7.9 gives -7), with the same NaN and range limits
// as `nearest64`.
std::int64_t trunc64(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 9.0e18) return INT64_C(9000000000000000000);
    if (v <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(v);
}

// The power of two above n: 2 * 2^trunc(log2 n).
std::int64_t power_above(std::int64_t n)
{
    // The result lies strictly above n: 100 gives 2 << 6 = 128, and 128 itself gives 256. The cap
    // at 2^62 keeps the shift from overflowing.
    if (n < 1) return 2;
    const double e = std::trunc(std::log2(static_cast<double>(n)));
    if (e >= 61) return INT64_C(1) << 62;
    return INT64_C(2) << static_cast<int>(e);
}

// The ratio rule: the power of two above when the count lies close below it, else the nearest
// multiple of 32.
std::int64_t fft_rounded(std::int64_t n)
{
    // 950 has 1024 above it, ratio 1.08, so it becomes 1024. 300 has 512 above it, ratio 1.71, so
    // it goes to the nearest multiple of 32, which is 288. Counts below 17 that miss the ratio
    // test can round to 0; the floor in `sonnet_cell_count` covers them.
    const std::int64_t p = power_above(n);
    const double r = static_cast<double>(p) / static_cast<double>(n);
    if (r > 0.9 && r < 1.2) return p;
    if (n % 32 != 0) return 32 * nearest64(static_cast<double>(n) / 32.0);
    return n;
}

// A list item as a material name: cut at its first ':' after the first character, at most
// 99 characters.
std::string item_name(const std::string& item)
{
    // The length cut comes before the search for the colon, which starts at index 1, so a leading
    // colon stays in the name: "FR4: x" gives "FR4" and ":a:b" gives ":a".
    std::string name = item.substr(0, std::min<std::size_t>(item.size(), 99));
    const std::size_t colon = name.size() > 1 ? name.find(':', 1) : std::string::npos;
    if (colon != std::string::npos) name.resize(colon);
    return name;
}

}  // namespace

std::int64_t sonnet_cell_count(std::int64_t n)
{
    // Raising n to at least 1 first keeps `fft_rounded` from dividing by zero; the floor of 128
    // then applies to the rounded count. 100 rounds to 96 and so ends as 128.
    return std::max<std::int64_t>(fft_rounded(std::max<std::int64_t>(n, 1)), 128);
}

// Returns lengths in metres. Besides the result it stores the cell sizes in `t`, and with tuning
// on it also overwrites the buffer options, so a second call may start from different options than
// the first.
sonnet_box compute_sonnet_box(transline& t, double max_frequency)
{
    sonnet_box b;
    orvex_discretes& o = t.orvex_discretes;
    const bool symmetric = o.SonSym && t.stubs_equal;
    const bool tuning = (o.cocal_ports || o.spare_cocal) && !o.cocal_custom_box;
    const bool small = tuning && o.cocal_small_cell;
    // Divisors for the cells wanted across the narrowest feature along X, across Y and in a gap; a
    // larger value gives a finer grid.
    const double dX = small ? 12 : 5;
    const double dY = small ? 12 : (symmetric ? 6 : 5);
    const double dG = small ? 12 : 5;
    const double H = D(t.tsub.total_height());

    // Measuring pass in metres, with the user box and the co-calibrated ports off.
    {
        // The braces end the guards' lifetime before `SonBoxSiz` is tested further down; the walk
        // itself must see the natural size of the layout.
        byte_guard<std::uint8_t> box(o.SonBoxSiz, 0);
        byte_guard<std::uint8_t> tune(o.cocal_ports);
        byte_guard<std::uint8_t> cocal(o.cocal_ports_b, 0);
        byte_guard<std::uint8_t> tune2(o.spare_cocal, 0);
        SonnetUnits unit;
        SonnetPort input, output;
        auto ports = std::make_unique<cocal_port_array>();
        int counter = 0;
        double y = 0;
        std::string none;
        const sonnet_walk_result r =
            write_sonnet_polygons(t, counter, input, output, *ports, 0, unit, y, t.mean_length(), none,
                                  1.0, 1.0, 1, sonnet_box_margins{});
        b.extent_x = r.x;
        b.extent_y = r.height;
    }
    const double extX = b.extent_x, extY = b.extent_y;

    // All factors are 1 here, so the margins come out in metres like the extents.
    const SonnetUnits unit;
    sonnet_box_buffers(t, t.tsub, unit, b.margin_x, b.margin_y);
    if (o.SonBoxSiz) {
        b.box_x = o.SonXboxSiz;
        // `extent_x` already holds both buffers while `extent_y` holds none, hence the addition
        // here and the plain assignment for Y. With extent 20 including margins of 2 and a box of
        // 24, the X margin becomes 4: 16 + 2 * 4 = 24.
        b.margin_x += (b.box_x - extX) * 0.5;
        b.box_y = o.SonYboxSiz;
        b.margin_y = (b.box_y - extY) * 0.5;
        b.user_margins = {b.margin_x, b.margin_y};
    } else {
        // The walk's X extent already includes its buffers, so only Y gets them added.
        b.box_x = extX;
        b.box_y = 2 * b.margin_y + extY;
    }

    // The wavelength cell: a 200th of the guided wavelength (a 500th with small cells).
    const double F = tuning ? t.param.bw2 : max_frequency;
    const long double w = t.Widrl > 0 ? t.Widrl : t.Widrg;
    const double eeff = D(t.tsub.effective_permittivity_at(w));
    // `two_pi_c` over an angular frequency is the free-space wavelength, and the root of the
    // effective permittivity shortens it. With F = 6.283e10 and a permittivity of 4, the guided
    // wavelength is 15 mm and the cell 75 um, or 30 um with small cells.
    double cell = two_pi_c / (std::sqrt(eeff) * F * 200);
    if (small) cell /= 2.5;
    // A zero frequency gives infinity and a bad permittivity NaN; both drop out here, leaving the
    // cell to the features.
    if (!(cell > 0) || !std::isfinite(cell)) cell = F1;
    double cell_x = cell, cell_y = cell;

    // Smallest features along (X) and across (Y) the line, and coupling gaps.
    double mX = F1, mY = F1, mG = F1;
    if (t.Widrg > 0) mY = std::min(mY, D(t.Widrg));
    if (t.Widrl > 0) mY = std::min(mY, D(t.Widrl));
    const int Ns = last_position(t);
    for (int i = 0; i <= Ns; ++i) {
        const tseg& g = t.seg[i];
        // Lumped segments and stubs are skipped, so their dimensions do not drive the grid. A
        // segment's length counts along X and its width across; a stub is turned, so its width
        // counts along X and its length across.
        if (g.So > 0 && !g.lump) {
            mY = std::min(mY, D(g.segWid));
            mX = std::min(mX, D(g.So));
            if (g.iport != 0) mG = std::min(mG, D(g.segGap));
        }
        for (int row = 1; row <= 8; ++row) {
            const tstub& s = t.stub[row][i];
            if (s.stubval && !s.stublump) {
                mX = std::min(mX, D(s.stubWid));
                mY = std::min(mY, D(s.stubSo));
            }
        }
    }
    // A third of the narrower nonzero line width keeps very small features from forcing the full
    // divisor.
    double tw = t.Widrl != 0 ? D(t.Widrl) : D(t.Widrg);
    if (t.Widrg != 0) tw = std::min(tw, D(t.Widrg));
    tw /= 3;
    // The first term guarantees two cells across the feature. With mX = 0.1, tw = 0.3 and dX = 5
    // the second term is 0.06, so 0.05 wins; with mX = 1 the result is 0.2.
    double cX = std::min(0.5 * mX, std::max(mX, tw) / dX);
    double cY = std::min(0.5 * mY, std::max(mY, tw) / dY);
    double cG = std::min(0.5 * mG, std::max(mG, tw) / dG);
    // A zero would win every minimum below and then divide the box length.
    for (double* v : {&cX, &cY, &cG, &cell_x, &cell_y})
        if (*v == 0) *v = F1;
    cell_x = std::min(cell_x, cX);
    cell_y = std::min({cell_y, cY, cG});

    // Whole cells across the narrowest features (an even number with symmetry).
    auto fit_y = [&] {
        // With mY = 0.5 and a cell of 0.12, four cells fit and the cell becomes 0.125. With
        // symmetry, pairs of cells are counted, so k is even. The cell may grow as well as shrink.
        const double c = symmetric ? 2 * cell_y : cell_y;
        std::int64_t k = std::max<std::int64_t>(1, nearest64(mY / c));
        if (symmetric) k *= 2;
        cell_y = mY / static_cast<double>(k);
    };
    if (!tuning && mY < F1) fit_y();
    if (mX < F1) cell_x = mX / static_cast<double>(std::max<std::int64_t>(1, nearest64(mX / cell_x)));

    // Counts for the FFT grid.
    std::int64_t nx = std::max<std::int64_t>(1, nearest64(b.box_x / cell_x));
    std::int64_t ny = std::max<std::int64_t>(1, nearest64(b.box_y / cell_y));
    // Taken from the unrounded count, before `nx` is replaced, because the tuning step compares
    // against it.
    const std::int64_t px = power_above(nx);
    ny = sonnet_cell_count(ny);
    // The cell is recomputed so that the rounded count fills the box exactly; this takes
    // precedence over the feature fit above.
    cell_y = b.box_y / static_cast<double>(ny);
    nx = sonnet_cell_count(nx);
    cell_x = b.box_x / static_cast<double>(nx);

    if (tuning) {
        if (t.param.lopas && mX < F1) {
            // Here the feature fit wins and the box gives way. With mX = 1, a cell of 0.3 and 128
            // cells, q = 3.33 gives n = 3, raised to 4, and the cell becomes 0.25.
            const double q = mX / cell_x;
            double n = static_cast<double>(nearest64(q));
            if (n < 5) n += 1;
            if (q != n) {
                cell_x = mX / n;
                const double wd = static_cast<double>(nx) * cell_x;
                if (wd < b.box_x) {
                    // Continuing that example, 128 cells now span 32 of a 38.4 box, so the count
                    // grows to 153, is rounded to 152, a multiple of four, and the box becomes 38.
                    nx = trunc64(static_cast<double>(nx) + (b.box_x - wd) / cell_x);
                    const double r = nx != 0 ? static_cast<double>(px) / static_cast<double>(nx) : 0;
                    if (r > 1.0 && r < 1.03)
                        nx = px;
                    else if (nx % 4 != 0)
                        nx = 4 * nearest64(static_cast<double>(nx) / 4);
                    if (nx % 2 != 0) nx += 1;
                    if ((nx / 2) % 2 != 0) nx += 2;
                    b.box_x = static_cast<double>(nx) * cell_x;
                } else {
                    b.box_x = wd;
                }
            }
            if (mY < F1) fit_y();
            b.box_y = static_cast<double>(ny) * cell_y;
        }
        o.SonBufSiz = 1;
        // `extX` less its two buffers is the bare layout. Half of what the box leaves over,
        // counted in substrate heights, becomes the user buffer that `sonnet_box_buffers` reads in
        // later walks.
        o.SonXbufSiz = (b.box_x - (extX - 2 * b.margin_x)) * 0.5 / H;
        o.SonYbufSiz = (b.box_y - (extY - 2 * b.margin_y)) * 0.5 / H;
    }

    b.nx = nx;
    b.ny = ny;
    b.cell_x = cell_x;
    b.cell_y = cell_y;
    t.emcellx = cell_x;
    t.emcelly = cell_y;
    return b;
}

std::filesystem::path sonnet_companion_path(const std::filesystem::path& project)
{
    std::filesystem::path p = project;
    p.replace_extension(".snp");
    return p;
}

std::filesystem::path sonnet_results_folder(const std::filesystem::path& project)
{
    // For "work/f.son" this is "work/sondata/f".
    return project.parent_path() / "sondata" / project.stem();
}

bool safe_results_name(const std::string& base)
{
    // An empty name or "." would make the results folder "sondata" itself, ".." its parent, and a
    // separator could lead elsewhere; the caller may delete files in that folder.
    return !base.empty() && base != "." && base != ".." && base.find('/') == std::string::npos &&
           base.find('\\') == std::string::npos;
}

namespace {

// The load table as a one-port Touchstone file in GHz.
std::string companion_text(const transline& t, const sonnet_project_context& c)
{
    // The same flag picks the header and the two value columns, which have to agree: real and
    // imaginary parts, or magnitude and degrees.
    const bool ri = t.param.zcart != 0;
    std::string s = ri ? "# GHZ Z RI R 1.0\n" : "# GHZ Z MA R 1.0\n";
    auto row = [&](double w, complexl z) {
        const double a = ri ? D(z.re) : D(abs(z));
        const double b = ri ? D(z.im) : D(arg(z)) * 180.0 / pi;
        s += netlist_text("%.4G %.4G %.4G\n", w * 1e-9 / (2 * pi), a, b);
    };
    // Both the loop and `z(n)` use n as an inclusive index, so it must stay within the table.
    const int n = std::clamp(t.ntab, 0, transline::table_size - 1);
    auto z = [&](int i) { return t.zl[i]; };
    // When the table does not reach an end of the sweep, its outermost value is repeated there, so
    // the load is held flat and not left undefined.
    if (D(t.zomega[0]) > c.Minf) row(c.Minf, z(0));
    for (int i = 0; i <= n; ++i) row(D(t.zomega[i]), z(i));
    if (D(t.zomega[n]) < c.Maxf) row(c.Maxf, z(n));
    return s;
}

std::string material_name(const std::vector<std::string>& items, int index, const char* otherwise)
{
    // A negative index or one past the end falls back to `otherwise`; index 0 is the first item.
    if (index >= 0 && static_cast<std::size_t>(index) < items.size()) return item_name(items[static_cast<std::size_t>(index)]);
    return otherwise;
}

}  // namespace

// On a refusal, `project` may already hold the first records, so callers must test `ok` before
// using any text.
sonnet_project_texts sonnet_project_text(transline& t, const sonnet_project_context& c,
                                         const std::string& companion_name)
{
    sonnet_project_texts out;
    const orvex_discretes& o = t.orvex_discretes;
    // In this case the companion table replaces the output port: the second POR1 record is left
    // out and an SMDFILES block is added at the end.
    const bool full_load = t.lzmode && t.son_export_mode != 0;
    if (full_load) out.companion = companion_text(t, c);

    SonnetUnits u;
    u.cap = 1e12;
    u.ind = 1e9;
    u.res = 0.001;
    u.freq = t.param.lhz ? 1e-9 / (2 * pi) : 1e-9;
    const int units = t.param.Tunits;
    const char* lng_line = nullptr;
    u.lng = 1e6;
    if (units == 0) lng_line = "LNG UM\n";
    else if (units >= 1 && units <= 3) {
        u.lng = 39370.0787401575;
        lng_line = "LNG mils\n";
    }
    const double lng = u.lng;
    const double H = D(t.tsub.total_height());

    std::string& s = out.project;
    const std::string date = netlist_text("%02d/%02d/%4d %s", c.month, c.day, c.year, c.time_of_day.c_str());
    s += "FTYP SONPROJ 4! Sonnet Project File\n";
    s += "HEADER\n";
    s += "DAT " + date + "\n";
    s += "BUILT_BY_CREATED Calvera \"" + c.version + "\" " + date + "\n";
    s += "BUILT_BY_SAVED Calvera \"" + c.version + "\"\n";
    s += "END HEADER\n";
    s += "DIM\nFREQ GHZ\nIND NH\nCAP PF\nRES OH\nCON /OH\nANG DEG\n";
    if (lng_line) s += lng_line;
    s += "END DIM\n";
    s += "FREQ\n";
    s += netlist_text("ABS %.12g %.12g\n", c.Minf * u.freq, c.Maxf * u.freq);
    s += "END FREQ\n";
    s += "CONTROL\nOPTIONS  -d\nSPEED 0\nEND CONTROL\n";

    // Box and cells in project units. A coupled-resonator band pass has a layout of its own.
    const bool coupled = is_coupled_form(t.topology_kind);
    auto coupled_geometry = std::make_unique<sonnet_coupled>();
    if (coupled && !sonnet_coupled_setup(t, c.Maxf, *coupled_geometry)) {
        out.refusal = "The coupled filter has no layout: a width, gap or length is missing.";
        return out;
    }
    // Must come before any walk below, since it can change the buffer options in `t` that those
    // walks depend on.
    sonnet_box box = coupled ? coupled_geometry->box : compute_sonnet_box(t, c.Maxf);
    double cell_x = box.cell_x * lng, cell_y = box.cell_y * lng;
    double box_x = box.box_x * lng, box_y = box.box_y * lng;
    double y = -box.margin_y * lng;
    std::int64_t nx = box.nx, ny = box.ny;

    // Measuring pass: ports, polygon count and the centre line of the writing passes.
    SonnetPort input, output;
    auto cocal = std::make_unique<cocal_port_array>();
    int counter = 0;
    const double lumped_length = t.mean_length() * lng;
    std::string scratch;
    // Capped before narrowing to int; the grid limit itself is only checked after the user's cell
    // settings have been applied.
    const int y_cells = static_cast<int>(std::min<std::int64_t>(ny, max_sonnet_cells));
    sonnet_walk_result measured;
    if (coupled) {
        sonnet_coupled_ports(*coupled_geometry, lng, 8);
        input = coupled_geometry->input;
        output = coupled_geometry->output;
        counter = static_cast<int>(coupled_geometry->layout.metal.size()
                                   + 2 * coupled_geometry->layout.vias.size());
    } else {
        measured = write_sonnet_polygons(t, counter, input, output, *cocal, 0, u, y, lumped_length,
                                         scratch, cell_x, cell_y, y_cells, box.user_margins);
    }
    if (!measured.ok) {
        out.refusal = netlist_text("The layout has more co-calibrated ports than the project can hold (%d).",
                                   max_cocal_ports - 1);
        return out;
    }
    // The count is kept apart because the second measurement runs its own counter. Ids start at 8,
    // so the last polygon is `polygons` + 7: 20 polygons have ids 8 to 27.
    const int polygons = counter;
    // The measuring pass ends by moving the centre line so that the layout starts at the top
    // wall; the ports it recorded lie on the old one. Measured again from the moved line they
    // lie on the edges of the feed polygons the writing passes draw (on the box walls). A
    // coupled band pass has its ports on the walls already.
    if (!coupled) {
        // A copy, so that `y` keeps the centre line from the first measurement for the writing
        // passes.
        double moved = y;
        int again = 0;
        std::string unused;
        auto ports = std::make_unique<cocal_port_array>();
        write_sonnet_polygons(t, again, input, output, *ports, 0, u, moved, lumped_length, unused, cell_x, cell_y,
                              y_cells, box.user_margins);
        cocal = std::move(ports);
    }

    s += "GEO\n";
    if (o.SonSym && t.stubs_equal) s += "SYM\n";
    if (input.porttype == 0 && !coupled) s += netlist_text("DRP1 LEFT LINK\nPOLY %d 1\n2\n", 8);
    if (output.porttype == 0 && !coupled) s += netlist_text("DRP1 RIGHT LINK\nPOLY %d 1\n1\n", polygons + 7);
    const int kind = t.tsub.tsubtype;
    const bool open_top = kind == 2 || kind == 4;
    if (open_top) s += "TMET \"Free Space\" 0 FREESPACE 376.7303136 0 0 0\n";
    if (t.tsub.tsubrho > 0) {
        const double conductivity = 5.8e7 / D(t.tsub.tsubrho);
        const std::string name = t.tsub.tsubrhosel >= 1 ? material_name(c.metal_names, t.tsub.tsubrhosel, "Lossy")
                                                         : std::string("Lossy");
        if (!open_top) s += "TMET \"" + name + "\" 0 SUP 0 0 0 0\n";
        s += "BMET \"" + name + "\" 0 SUP 0 0 0 0\n";
        // Written only for a lossy conductor, which the walk refers to as metal 0; lossless
        // polygons use -1 and need no record. A `tsubrho` of 2 gives a conductivity of 2.9e7.
        s += "MET \"" + name + "\"" + netlist_text(" 1 NOR %.4G 1 %.4G\n", conductivity, D(t.tsub.tsubt) * lng);
    } else {
        if (!open_top) s += "TMET \"Lossless\" 0 SUP 0 0 0 0\n";
        s += "BMET \"Lossless\" 0 SUP 0 0 0 0\n";
    }

    // The user's cell counts or cell sizes.
    if (o.SonCellNum) {
        if (o.SonXcellNum != 0) {
            // The box stays as it is and the cell follows from the count; 0 leaves that axis
            // unchanged.
            nx = o.SonXcellNum;
            cell_x = box_x / static_cast<double>(nx);
        }
        if (o.SonYcellNum != 0) {
            ny = o.SonYcellNum;
            cell_y = box_y / static_cast<double>(ny);
        }
    }
    if (o.SonCellSiz) {
        orvex_discretes& w = t.orvex_discretes;
        // A box of 1000 with a wanted cell of 30 holds 33 cells. If box or buffers are fixed, the
        // cell bends to 30.303. Otherwise the box becomes 990 and the buffer, in substrate
        // heights, takes half the difference on each side. A count of 0 makes the cell infinite,
        // but the grid check below refuses it.
        auto fix = [&](double size, double& cell, double& boxlen, std::int64_t& n, double& buffer) {
            if (size == 0) return;
            cell = size * lng;
            n = nearest64(boxlen / cell);
            if (w.SonBoxSiz || w.SonBufSiz) {
                cell = boxlen / static_cast<double>(n);
            } else {
                const double grown = static_cast<double>(n) * cell;
                buffer += (grown - boxlen) / (2 * H * lng);
                boxlen = grown;
                w.SonBufSiz = 1;
            }
        };
        const std::uint8_t buffers_given = w.SonBufSiz;
        fix(o.SonXcellSiz, cell_x, box_x, nx, w.SonXbufSiz);
        // Y sees the buffer flag as it was before the X step set it.
        const std::uint8_t after_x = w.SonBufSiz;
        w.SonBufSiz = buffers_given;
        fix(o.SonYcellSiz, cell_y, box_y, ny, w.SonYbufSiz);
        // The flag ends up set if it was given or either axis changed its buffer.
        w.SonBufSiz = std::max(after_x, w.SonBufSiz);
    }
    // Also keeps the later cast of `ny` to int in range.
    if (nx < 1 || ny < 1 || nx > max_sonnet_cells || ny > max_sonnet_cells) {
        out.refusal = netlist_text("The cell grid of %lld by %lld cells is outside 1 to %lld cells a side.",
                                   static_cast<long long>(nx), static_cast<long long>(ny),
                                   static_cast<long long>(max_sonnet_cells));
        return out;
    }
    // The first number is 2 for the kinds with three layers below and 1 for those with two. The
    // cell counts are written doubled.
    s += netlist_text("BOX %d %.12g %.12g %lld %lld 20 0\n", kind == 4 || kind == 5 ? 2 : 1, box_x, box_y,
                      static_cast<long long>(2 * nx), static_cast<long long>(2 * ny));

    // Dielectric layers from the top.
    std::string name = "Air";
    if (t.param.Ersel > 0) name = material_name(c.dielectric_names, t.param.Ersel, "Air");
    else if (t.param.Ersel == -1) name = "User Material";
    const double er = D(t.tsub.tsuber), tand = D(t.tsub.tsubtand);
    auto Dl = [&](double th) {
        s += netlist_text("      %.12g %.12g 1 %.4G 0 0 0 \"", th * lng, er, tand) + name + "\"\n";
    };
    auto A = [&](double th) { s += netlist_text("      %.12g 1 1 0 0 0 0 \"Air\"\n", th * lng); };
    auto A2 = [&](double th) { s += netlist_text("      %.12g 1     1 0    0 0 0 \"Air\"\n", th * lng); };
    const double h = D(t.tsub.tsubh) + (kind == 4 ? D(t.tsub.tsubs) : 0.0);
    // The air above an open layout is half a free-space wavelength at the top frequency, at most
    // 50 h but never below h. With a half wavelength of 15 mm, h = 0.5 mm gives 15 mm, h = 0.2 mm
    // gives 10 mm and h = 20 mm gives 20 mm.
    const double h_air = std::max(std::min(pi_c / c.Maxf, 50 * h), std::min(h, 50 * h));
    const double th = D(t.tsub.tsubh), th2 = D(t.tsub.tsubh2), ts = D(t.tsub.tsubs);
    switch (kind) {
    case 1: Dl(th / 2); Dl(th / 2); break;
    case 2: A2(h_air); Dl(th); break;
    case 3: A(th2); Dl(th); break;
    case 4: A(h_air); Dl(th); A(ts); break;
    case 5: A(th2); Dl(th); A(ts); break;
    case 6: Dl(th2); Dl(th); break;
    default: break;
    }

    // Input port.
    auto port_kind = [](const SonnetPort& p) { return p.porttype == 1 ? "AGND" : "STD"; };
    s += netlist_text("POR1 %s\nPOLY %d 1\n%d\n", port_kind(input), input.poly, input.edge);
    s += netlist_text("1 %.12g 0 0 0 %.12g %.12g\n", t.rg, input.x, input.y);

    // Co-calibrated internal ports: each cut gives two ports facing each other.
    const bool cocal_on = o.cocal_ports && o.cocal_ports_b && t.topology_kind == 0;
    int output_number = 2;
    if (cocal_on) {
        const int n = measured.ncocalport;
        // The first n rounds write the recorded ports, the next n their partners. With n = 2 the
        // recorded ports get numbers 2 and 3, the partners 4 and 5, and the output port 6.
        for (int j = 1; j <= 2 * n; ++j) {
            const int k = j > n ? j - n : j;
            SonnetPort p = (*cocal)[static_cast<std::size_t>(k)];
            if (k < j) {
                // The partner sits on the next polygon, one cell across the cut: along X for edge
                // 2, otherwise away from the centre line. Its edge is the opposite one, so 2
                // becomes 0 and 1 becomes 3.
                if (p.edge == 2) p.x += cell_x;
                else if (p.y < y) p.y -= cell_y;
                else p.y += cell_y;
                p.edge = (p.edge + 2) % 4;
            }
            // Labels run on past 'Z' in character order: '[' is written as "AA", 't' as "AZ" and
            // 'u' as "BA".
            if (p.label <= 'Z') s += netlist_text("POR1 CUP %c\n", p.label);
            else if (p.label <= 't') s += netlist_text("POR1 CUP A%c\n", p.label - 26);
            else s += netlist_text("POR1 CUP B%c\n", p.label - 52);
            s += netlist_text("POLY %d 1\n%d\n", p.poly + (k < j ? 1 : 0), p.edge);
            s += netlist_text("%d %.12g 0 0 0 %.12g %.12g\n", j + 1, t.rl, p.x, p.y);
        }
        output_number = 2 + 2 * n;
    }
    if (!full_load) {
        s += netlist_text("POR1 %s\nPOLY %d 1\n%d\n", port_kind(output), output.poly, output.edge);
        s += netlist_text("%d %.12g 0 0 0 %.12g %.12g\n", output_number, t.lzmode ? t.rg : t.rl, output.x,
                          output.y);
    }

    // Co-calibration groups, one per cut line or stub: "A".."Z", then "AA"...
    if (cocal_on) {
        int g = 0;
        std::string prefix;
        auto group = [&] {
            if (g == 26) {
                prefix += "A";
                g = 0;
            }
            ++g;
            s += "CUPGRP \"" + prefix + std::string(1, static_cast<char>('A' + g - 1)) + "\"\n";
            s += netlist_text("ID %d\nGNDREF B\nTWTYPE FEED\nEND\n", g + 27);
        };
        // At each position the stubs come before the segment, so a stub and a segment at position
        // 0 get "A" and "B".
        for (int i = 0; i <= last_position(t); ++i) {
            for (int row = 1; row <= 2; ++row) {
                const tstub& st = t.stub[row][i];
                if (st.stubval && !st.stublump && st.stubishape == 0) group();
            }
            if (t.seg[i].So > 0 && !t.seg[i].lump) group();
        }
    }

    // Lumped parts, then the polygons; each pass starts from the measured ports and centre line.
    auto pass = [&](int mode, int start) {
        // Counter, centre line and ports are copies, so a walk cannot disturb the next one; only
        // `s` accumulates.
        int pass_counter = start;
        double yp = y;
        auto scratch_ports = std::make_unique<cocal_port_array>();
        SonnetPort in2 = input, out2 = output;
        write_sonnet_polygons(t, pass_counter, in2, out2, *scratch_ports, mode, u, yp, lumped_length, s,
                              cell_x, cell_y, static_cast<int>(ny), box.user_margins);
    };
    if (coupled) {
        s += netlist_text("NUM %d\n", polygons);
        write_sonnet_coupled_polygons(t, *coupled_geometry, u, cell_x, cell_y, 8, s);
    } else {
        // Parts precede the NUM record and the polygons follow it. The polygon pass counts from 0
        // again, which reproduces the ids already written in the port records.
        pass(2, polygons + 1);
        s += netlist_text("NUM %d\n", polygons);
        pass(1, 0);
    }
    if (full_load) s += "SMDFILES\n1 \"" + companion_name + "\"\nEND SMDFILES\n";
    out.ok = true;
    return out;
}

// Returns an empty string on success, else the message. The whole text is built before any file is
// touched, and the companion goes first, so a new project file does not name a table that failed
// to write.
std::string write_sonnet_project(transline& line, const std::filesystem::path& path,
                                 const sonnet_project_context& context, bool program_folder)
{
    const std::filesystem::path companion = sonnet_companion_path(path);
    const sonnet_project_texts texts = sonnet_project_text(line, context, companion.filename().string());
    if (!texts.ok) return texts.refusal;
    if (!texts.companion.empty()) {
        const std::string e = platform::write_file_atomically(companion.string(), texts.companion);
        if (!e.empty()) return e;
    }
    const std::string e = platform::write_file_atomically(path.string(), texts.project);
    if (!e.empty()) return e;

    // The results folder: created when missing; emptied only in the program's own folder.
    std::error_code ec;
    const std::filesystem::path results = sonnet_results_folder(path);
    const std::string base = path.stem().string();
    // The project is already written, so an unusable name only skips the results folder and still
    // counts as success.
    if (!safe_results_name(base)) return {};
    // Has to be asked before the folder is created, because afterwards the answer would no longer
    // tell an old folder from a new one.
    const bool existed = std::filesystem::is_directory(results, ec);
    std::filesystem::create_directories(results, ec);
    if (existed && program_folder) {
        for (const auto& entry : std::filesystem::directory_iterator(results, ec)) {
            std::error_code e2;
            // `is_regular_file` follows links, hence the separate link test. Subfolders stay, and
            // a file that cannot be removed is passed over without an error.
            if (entry.is_regular_file(e2) && !entry.is_symlink(e2)) std::filesystem::remove(entry.path(), e2);
        }
    }
    return {};
}

}  // namespace calvera::layout
