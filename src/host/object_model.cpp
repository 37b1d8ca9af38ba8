/*
 * Turns failure codes from three equation reads into host_call_error: each fetches into a local
 * through the virtual getter, and check throws before that local can be returned.
 */
#include "host/object_model.h"

namespace calvera::host {

namespace {

// Only negative codes throw, so S_FALSE (1) passes.
void check(hresult code, const char* what) {
    if (failed(code)) throw host_call_error(what, code);
}

}  // namespace

bool equation::read_tune() {
    bool on = false;
    check(get_tune(on), "The host failed to read an equation's tune setting");
    return on;
}

bool equation::read_optimize() {
    bool on = false;
    check(get_optimize(on), "The host failed to read an equation's optimise setting");
    return on;
}

std::string equation::read_expression() {
    std::string text;
    check(get_expression(text), "The host failed to read an equation's expression");
    return text;
}

}  // namespace calvera::host
