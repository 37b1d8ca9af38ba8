#include "circuit/lines/records.h"

#include "circuit/lines/line_models.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace {
// The records are trivially copyable: a reset zeroes the object representation and then
// gives the members whose start value is not zero their value.
template <class T>
void zero(T& r)
{
    std::memset(static_cast<void*>(&r), 0, sizeof(T));
}

// A reset by `fill` (which zeroes the record and gives it its start values) of a record whose
// start values are the same every time: the first reset keeps the bytes it writes and every
// later one copies them. The realisations reset a filter record of half a megabyte and many of
// its stubs at each trial; the start values written member by member (80-bit stores into
// every stub and segment) cost some times the copy.
template <class T, class F>
void reset_by_copy(T& r, F fill)
{
    alignas(T) static unsigned char blank[sizeof(T)];
    static std::once_flag made;
    bool first = false;
    std::call_once(made, [&] {
        fill(r);
        std::memcpy(blank, static_cast<const void*>(&r), sizeof(T));
        first = true;
    });
    if (!first) std::memcpy(static_cast<void*>(&r), blank, sizeof(T));
}
}  // namespace

void tsub::clear()
{
    zero(*this);
    tsuber = 1.0L;
    sqrt_er = 1.0L;
    tsubh = 0.00127L;
    tsubh2 = 0.00127L;
    tsubt = 2.54e-6L;
    tsubrho = 1.0L;
    tsub_ratio = 1.0L;
    tsub_flag1 = 1;
}

void tsub::set_permittivity(long double er)
{
    tsuber = er;
    sqrt_er = std::sqrt(std::fabs(er));
}

namespace {
// The members of a zeroed segment whose start value is not zero.
void start_values(tseg& g)
{
    g.Lo = g.Co = g.Zo = 1.0L;
    g.Vo = g.Ve = light_speed;
    g.PVo = g.PVe = 100.0L;
    g.sqere = g.sqero = 1.0L;
    g.captyp = 'F';
}

// The members of a zeroed stub whose start value is not zero.
void start_values(tstub& s)
{
    s.stubori = 1;
    s.stubSo = s.stubSbas = s.stubsqere = 1.0L;
    s.stubLo = s.stubCo = s.stubZo = 1.0L;
    s.stubVo = light_speed;
    s.stubPVo = 100.0L;
    s.stubwo = s.stubweq = 1.0L;
}
}  // namespace

void tseg::clear()
{
    reset_by_copy(*this, [](tseg& g) {
        zero(g);
        start_values(g);
    });
}

void tstub::clear()
{
    reset_by_copy(*this, [](tstub& t) {
        zero(t);
        start_values(t);
    });
}

namespace {
// A record zeroed, then every member but `plot`, `copy` and `orvex_discretes` (left zero) given
// its start value.
void start_values(transline& t)
{
    zero(t);
    t.param = ::param();
    t.tsub.clear();
    // The stubs and segments are zeroed with the whole record.
    for (auto& row : t.stub)
        for (auto& s : row)
            start_values(s);
    for (auto& row : t.dstub)
        for (auto& s : row)
            start_values(s);
    for (auto& s : t.seg)
        start_values(s);
    for (auto& s : t.dseg)
        start_values(s);

    t.Ns = -1;
    t.spare_int2[0] = -1;
    t.src = 'V';
    t.rg = t.xbrg = t.rl = 1.0;
    t.ori1 = 4;
    t.layout_int2[0] = t.layout_int2[1] = -1;
    t.solver_int[0] = t.solver_int[1] = t.solver_int[2] = -1;
    for (double& g : t.Gx)
        g = -1.0;
    t.Cr = 0.5;
    t.wcur = t.wdipcur1 = t.wdipcur2 = 1.0;
    t.ntabzs = t.ntabzl = -1;
    t.sel_seg = -1;  // no segment selected (segment 0 is the input line)
}
}  // namespace

namespace {
// The bytes of r from offset `begin` to `end` set to those of `from`.
void copy_bytes(void* r, const void* from, std::size_t begin, std::size_t end)
{
    std::memcpy(static_cast<unsigned char*>(r) + begin, static_cast<const unsigned char*>(from) + begin, end - begin);
}

// The stubs' table ends where the dipole stubs' begins, and the segments' where the dipole
// segments' begins: the pieces an analysis copy takes leave no other byte out.
static_assert(offsetof(transline, dstub) == offsetof(transline, stub) + sizeof(transline::stub));
static_assert(offsetof(transline, dseg) == offsetof(transline, seg) + sizeof(transline::seg));
}  // namespace

void transline::clear()
{
    const ::plot kept_plot = plot;
    const ::copy kept_copy = copy;
    const ::orvex_discretes kept_discretes = orvex_discretes;
    reset_by_copy(*this, [](transline& t) { start_values(t); });
    param = ::param();
    plot = kept_plot;
    copy = kept_copy;
    orvex_discretes = kept_discretes;
}

void transline::assign_for_analysis(const transline& from)
{
    if (this == &from) return;
    if (from.Ns < -1 || from.Ns > positions - 2) {
        *this = from;
        return;
    }
    const auto used = static_cast<std::size_t>(from.Ns + 2);
    copy_bytes(this, &from, 0, offsetof(transline, stub));
    for (int r = 0; r < stub_rows; ++r)
        std::memcpy(static_cast<void*>(&stub[r][0]), static_cast<const void*>(&from.stub[r][0]), used * sizeof(tstub));
    copy_bytes(this, &from, offsetof(transline, dstub), offsetof(transline, seg));
    std::memcpy(static_cast<void*>(&seg[0]), static_cast<const void*>(&from.seg[0]), used * sizeof(tseg));
    copy_bytes(this, &from, offsetof(transline, dseg), sizeof(transline));
}

void transline::set_text(char* field, int size, std::string_view text)
{
    if (size <= 0)
        return;
    std::size_t n = text.size();
    if (n > static_cast<std::size_t>(size - 1)) {
        n = static_cast<std::size_t>(size - 1);
        // Step back over continuation bytes so that no character is cut in two.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, static_cast<std::size_t>(size) - n);
}
