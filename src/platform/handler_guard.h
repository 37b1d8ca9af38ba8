// The one guard of every handler: the flags a handler sets are put back, and a failure is
// stored and reported, on every way out of it, normal or by an exception.
//
//     void TMain::OrderChange(TObject*) {
//         if (controls_updating) return;
//         byte_guard automatic(auto_update);          // auto_update is restored at the end
//         guarded_handler(20, [&] {                    // failure point 20
//             byte_guard updating(controls_updating, 1);  // set for the block, then restored
//             ...
//         });
//     }
//
// Without it a handler that an exception leaves would keep "in progress" or "updates off" set
// and so blank a window or disable every handler for the rest of the run. Header only and free
// of Qt, so any folder may use it.
#pragma once

#include "numeric/notice.h"

#include <cstdint>
#include <utility>

// Saves a flag (any copyable value, usually a byte) and writes the saved value back when the
// scope ends. Given a second argument it also sets the flag to that for the scope.
template <class T>
class byte_guard {
public:
    explicit byte_guard(T& flag) : flag_(flag), saved_(flag) {}
    byte_guard(T& flag, T value) : flag_(flag), saved_(flag) { flag_ = value; }
    byte_guard(const byte_guard&) = delete;
    byte_guard& operator=(const byte_guard&) = delete;
    ~byte_guard() { flag_ = saved_; }
    // The value the flag had when the guard was made (and will have again).
    const T& saved() const { return saved_; }

private:
    T& flag_;
    T saved_;
};

// Runs `work` when the scope ends, however it ends; for clean-up that is not "put the old
// value back" (a flag cleared at the end whatever it was before).
template <class F>
class on_scope_exit {
public:
    explicit on_scope_exit(F work) : work_(std::move(work)) {}
    on_scope_exit(const on_scope_exit&) = delete;
    on_scope_exit& operator=(const on_scope_exit&) = delete;
    ~on_scope_exit() { work_(); }

private:
    F work_;
};

// Runs a handler's body. An exception that leaves it is caught whatever it is: its failure
// point goes to ifailpont and the significant-error report runs; the state reached so far
// stays. Guards made inside the body are unwound before the report. True when the body ended
// normally.
template <class F>
bool guarded_handler(int failure_point, F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        ifailpont = failure_point;
        report_significant_error();
        return false;
    }
}

// As guarded_handler, for a handler that an automatic re-run may call from inside another
// handler: while `keep_pending` is set (read when the failure is caught), a failure point that
// is already stored is kept, so the report names where the run first failed.
template <class F>
bool guarded_handler_keeping(int failure_point, const std::uint8_t& keep_pending, F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        if (keep_pending == 0 || ifailpont == 0) ifailpont = failure_point;
        report_significant_error();
        return false;
    }
}
