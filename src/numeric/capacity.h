#pragma once
// Notice path for the fixed capacities of the numeric records. An operation whose result would not
// fit its record (a product of too high an order, a shift past the last coefficient, one section
// too many) leaves its object unchanged and reports here instead of writing past the end. The
// program installs a handler that shows the notice; without one the refusal is only counted.

struct capacity_notice {
    const char* operation;  // name of the refusing operation
    int needed;             // order, count or index the operation would have produced
    int limit;              // highest order, count or index that fits
};

using capacity_notice_handler = void (*)(const capacity_notice&);

// Installs a handler (nullptr: none) and returns the previous one.
capacity_notice_handler set_capacity_notice_handler(capacity_notice_handler handler);

// Reports a refusal: counts it and passes it to the handler.
void report_capacity_exceeded(const char* operation, int needed, int limit);

// Number of refusals reported since start-up.
long capacity_refusal_count();
