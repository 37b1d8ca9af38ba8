#include "numeric/capacity.h"

namespace {
capacity_notice_handler current_handler = nullptr;
long refusals = 0;
}  // namespace

capacity_notice_handler set_capacity_notice_handler(capacity_notice_handler handler)
{
    capacity_notice_handler previous = current_handler;
    current_handler = handler;
    return previous;
}

void report_capacity_exceeded(const char* operation, int needed, int limit)
{
    ++refusals;
    if (current_handler) current_handler(capacity_notice{operation, needed, limit});
}

long capacity_refusal_count()
{
    return refusals;
}
