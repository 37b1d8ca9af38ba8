#pragma once
// Notice sinks for commands that run again before they speak: one that keeps back the notice a
// refusal shows, so that the change tried can be added to it, and one that shows nothing.
#include <functional>
#include <optional>
#include <utility>

#include "numeric/notice.h"

// Passes every notice on to the sink it replaced but the first that `keeps` picks, which it holds
// until release() (or its end, when the held notice is dropped).
class held_notice : public NoticeSink {
public:
    explicit held_notice(std::function<bool(const notice&)> keeps)
        : keeps_(std::move(keeps)), previous_(set_notice_sink(this)) {}
    ~held_notice() override { set_notice_sink(previous_); }
    held_notice(const held_notice&) = delete;
    held_notice& operator=(const held_notice&) = delete;
    void show(const notice& n) override {
        if (!held && keeps_(n)) {
            held = n;
            return;
        }
        const ScopedNoticeSink back(previous_);
        show_notice(n);
    }
    void significant_error() override {
        if (previous_ != nullptr) previous_->significant_error();
    }
    // Shows the kept notice through the sink it replaced.
    void release() {
        if (!held) return;
        const ScopedNoticeSink back(previous_);
        show_notice(*held);
        held.reset();
    }
    std::optional<notice> held;

private:
    std::function<bool(const notice&)> keeps_;
    NoticeSink* previous_;
};

// Notices of a run nobody asked for are kept from the user.
class quiet_notices : public NoticeSink {
public:
    void show(const notice&) override {}
    void significant_error() override {}
};
