// The hold over the stores of line solutions (kept_solutions.h).

#include "circuit/lines/kept_solutions.h"

#include <vector>

namespace {
int holds = 0;

std::vector<void (*)()>& trims()
{
    static std::vector<void (*)()> registered;
    return registered;
}
}  // namespace

namespace line_solutions {

bool held() { return holds > 0; }

void on_release(void (*trim)()) { trims().push_back(trim); }

}  // namespace line_solutions

line_solutions_held::line_solutions_held() { ++holds; }

line_solutions_held::~line_solutions_held()
{
    if (--holds == 0)
        for (void (*trim)() : trims()) trim();
}
