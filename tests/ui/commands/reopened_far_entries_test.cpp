// Design files whose entries lie far outside what the program designs for, reopened where no
// edit of the main window is shown to judge them: the refusal names what is wrong. A cut-off
// of 1e300 is outside the frequency range (its band edges overflow to infinity, which once
// made it "not finite"); a sample rate of 1e999 is beyond every finite rate (its sample
// interval of 0 once made it "zero").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "design/design_state.h"
#include "platform/atomic_file.h"
#include "lumped_design_support.h"
#include "support/ngspice_run.h"
#include "ui/main_window/main_window.h"

namespace reopened_far_entries_test_file {

class ReopenedFarEntriesTest : public LumpedDesignTest {
protected:
    calvera::testing::temp_folder folder_;
};

TEST_F(ReopenedFarEntriesTest, TheRefusalNamesTheEntrysRange) {
    struct file_row {
        const char* file;
        bool sampled;  // designed with "Synthesize Filter" of the digital page
        notice expected;
    };
    const file_row rows[] = {
        {"cut_off_1e300.ftr", false, notice{"ERROR!", "Frequencies Must Be Between 6.283 uR/S and 6.283 PR/S", "", false}},
        {"sample_rate_1e999.ftr", true,
         notice{"ERROR!", "Sample Rate Must Be Less Than", "10000 Times the Pass Band Frequency", true}},
    };
    for (const file_row& r : rows) {
        SCOPED_TRACE(r.file);
        std::ifstream in(std::string(CALVERA_TEST_DATA_DIR) + "/ui/" + r.file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        const std::string path = folder_.file("design.ftr");
        ASSERT_EQ(calvera::platform::write_file_atomically(path, text), "");
        ASSERT_TRUE(m->read_design_file(path));
        Application()->ProcessMessages();
        ASSERT_FALSE(m->F1->Showing()) << "an edit that is shown judges its own text";
        sink_.notices.clear();
        gs.val = gz.val = 0;
        (r.sampled ? m->Zdomain : m->Sdomain)->Click();
        Application()->ProcessMessages();
        ASSERT_FALSE(sink_.notices.empty());
        EXPECT_EQ(sink_.notices[0], r.expected) << sink_.notices[0].line1 << " / " << sink_.notices[0].line2;
        EXPECT_EQ(r.sampled ? gz.val : gs.val, 0);
    }
}

}  // namespace reopened_far_entries_test_file
