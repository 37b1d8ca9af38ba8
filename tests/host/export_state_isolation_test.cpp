// Every host test starts from the export state a fresh program has: tests that export leave
// unit factors, data names and counters behind, and a test must not pass or fail by the order
// the runner picks (shards and shuffled runs pick different orders).

#include <gtest/gtest.h>

#include "host/export_state.h"

namespace {

class FreshExportState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { calvera::host::host_export = calvera::host::host_export_state{}; }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshExportState);
    return true;
}();

}  // namespace
