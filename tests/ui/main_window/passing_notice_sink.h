#pragma once
// A notice sink for tests through the real main window: records every notice and hands it on
// to the sink installed before it (the program's notice box), so that the box marks the pass as
// it does in the running program; a significant error fails the test.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/notice.h"

class passing_notice_sink final : public NoticeSink {
public:
    passing_notice_sink() : previous_(set_notice_sink(this)) {}
    ~passing_notice_sink() override { set_notice_sink(previous_); }
    passing_notice_sink(const passing_notice_sink&) = delete;
    passing_notice_sink& operator=(const passing_notice_sink&) = delete;
    std::vector<notice> notices;
    void show(const notice& n) override {
        notices.push_back(n);
        if (previous_) previous_->show(n);
    }
    void significant_error() override {
        ADD_FAILURE() << "significant error " << ifailpont;
        if (previous_) previous_->significant_error();
    }

private:
    NoticeSink* previous_;
};
