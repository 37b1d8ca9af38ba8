// The source and load terminations of a distributed filter at a frequency, and its one-port
// impedance files: the lumped filter's routines over the same table members.

#include "circuit/lines/records.h"

complexl transline::source_impedance_at(long double w) const
{
    const long double r = static_cast<long double>(rg);
    return termination_at(*this, true, w, cbal ? r + static_cast<long double>(xbrg) : r);
}

complexl transline::load_impedance_at(long double w) const
{
    return termination_at(*this, false, w, rl);
}

bool write_transline_z_file(std::FILE* file, const transline& t, bool source, z_file_range range)
{
    return write_record_z_file(file, t, source, range);
}
