// The user-data panel: a file read whole through the data dialog, a refused file leaving the
// data held before, the folder memory, clearing, the data mode, and the data-transmission boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/controls_dialogs.h"
#include "../spec_edits_support.h"

namespace {

class UserDataTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        data_dir_ = dir_ / "data";
        std::filesystem::create_directories(data_dir_);
        Rdata.or = -1;
        Rdata.val = 0;
        Rdata.param.tn = 0.1;
        m->ClearDataClick(m);
    }
    void TearDown() override {
        set_file_dialog_responder({});
        Rdata.or = -1;
        SpecEditTest::TearDown();
    }
    std::string write_file(const std::string& name, const std::string& text) {
        const std::string path = (data_dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads the file through "Read Data" as if the user chose it.
    void read_file(const std::string& path) {
        set_file_dialog_responder([path](TOpenDialog& d) {
            d.SetFileName(path);
            return true;
        });
        m->ReadData->Click();
    }
    std::filesystem::path data_dir_;
};

TEST_F(UserDataTest, ReadsAFileWhole) {
    text(m->DataRate, "20");
    read_file(write_file("run1.dat", "0\n0.5\n1\n"));
    ASSERT_EQ(Rdata.or, 2);
    EXPECT_EQ(Rdata.co[1], 0.5L);
    EXPECT_EQ(Rdata.val, 1);
    EXPECT_DOUBLE_EQ(Rdata.param.tn, 0.05);
    EXPECT_EQ(m->Datatxt->Caption(), "3 User Data Points");
    EXPECT_EQ(m->Datatxt3->Caption(), "ON");
    EXPECT_TRUE(m->EnableData->Enabled());
    // The folder memory holds the folder alone, with no line end.
    std::ifstream memory(settings_file("datadirectory.ini"), std::ios::binary);
    std::stringstream got;
    got << memory.rdbuf();
    EXPECT_EQ(got.str(), data_dir_.string());
    EXPECT_EQ(m->DataDial->InitialDir(), data_dir_.string());
}

TEST_F(UserDataTest, RefusedFilesLeaveThePreviousData) {
    read_file(write_file("good.dat", "1\n2\n3\n4\n"));
    ASSERT_EQ(Rdata.or, 3);
    struct row {
        const char* name;
        std::string text;
        const char* line1;
    };
    for (const row& r : {row{"empty.dat", "", "No Data Points Were Input"},
                         row{"one.dat", "7\n", "Only 1 Data Point Was Input"},
                         row{"text.txt", "1\nhello\n", "Line 2 Is Not A Number"},
                         row{"long.dat", "1\n" + std::string(5000, '3') + "\n", "Line 2 Is Too Long"}}) {
        RecordingNoticeSink sink;
        read_file(write_file(r.name, r.text));
        ASSERT_EQ(sink.notices.size(), 1u) << r.name;
        EXPECT_EQ(sink.notices[0].title, "ERROR!");
        EXPECT_EQ(sink.notices[0].line1, r.line1);
        EXPECT_EQ(Rdata.or, 3) << r.name;
        EXPECT_EQ(Rdata.co[3], 4) << r.name;
        EXPECT_EQ(m->Datatxt->Caption(), "4 User Data Points") << r.name;
    }
}

// The notice of a refused file goes from the message strip once a good file is read.
TEST_F(UserDataTest, GoodFileAfterARefusedOneClearsTheNotice) {
    {
        RecordingNoticeSink sink;
        read_file(write_file("text.txt", "1\nhello\n"));
        ASSERT_EQ(sink.notices.size(), 1u);
        // What the notice box does with the notice while notices do not pop up.
        m->ShowErrorStrip(true);
        m->ErrorMemo->Lines()->Add(sink.notices[0].title + "  " + sink.notices[0].line1);
    }
    ASSERT_TRUE(m->ErrorMemo->Visible());
    read_file(write_file("good.dat", "1\n2\n3\n"));
    EXPECT_EQ(Rdata.or, 2);
    EXPECT_FALSE(m->ErrorMemo->Visible());
    EXPECT_EQ(m->ErrorMemo->Text(), "");
}

TEST_F(UserDataTest, CancelledOrMissingFilesChangeNothing) {
    read_file(write_file("good.dat", "1\n2\n"));
    set_file_dialog_responder([](TOpenDialog&) { return false; });
    m->ReadData->Click();
    EXPECT_EQ(Rdata.or, 1);
    read_file((data_dir_ / "absent.dat").string());
    EXPECT_EQ(Rdata.or, 1);
}

TEST_F(UserDataTest, ClearingAndTheDataMode) {
    read_file(write_file("good.dat", "1\n2\n"));
    m->DisableData->Click();
    EXPECT_EQ(Rdata.val, 0);
    EXPECT_EQ(m->Datatxt3->Caption(), "OFF");
    m->EnableData->Click();
    EXPECT_EQ(Rdata.val, 1);
    m->ClearData->Click();
    EXPECT_EQ(Rdata.or, -1);
    EXPECT_EQ(Rdata.val, 0);
    EXPECT_EQ(m->Datatxt->Caption(), "No User Data");
    EXPECT_FALSE(m->EnableData->Enabled());
    EXPECT_FALSE(m->Datatxt2->Visible());
    m->EnableData->Click();  // no data: nothing
    EXPECT_EQ(Rdata.val, 0);
}

TEST_F(UserDataTest, RateOfZeroKeepsTheInterval) {
    Rdata.param.tn = 0.1;
    type_text(m->DataRate, "0");
    EXPECT_DOUBLE_EQ(Rdata.param.tn, 0.1);
    type_text(m->DataRate, "1k");
    EXPECT_DOUBLE_EQ(Rdata.param.tn, 1e-3);
}

TEST_F(UserDataTest, DataTransmissionBoxesExcludeEachOther) {
    TFreqGraf* display = open_frequency_display();
    auto_update = 1;
    check(m->RootRaise, true);
    m->DataTrans3->SetChecked(true);
    EXPECT_FALSE(m->RootRaise->Checked());
    EXPECT_TRUE(m->DataTrans3->Checked());
    EXPECT_TRUE(redrawn(display));
    m->DataTrans->SetChecked(true);
    EXPECT_FALSE(m->DataTrans3->Checked());
    EXPECT_TRUE(m->DataTrans->Checked());
    EXPECT_FALSE(redrawn(display));  // "Data Transmission Filter 1" does not redraw
    m->RootRaise->SetChecked(true);
    EXPECT_FALSE(m->DataTrans->Checked());
    EXPECT_TRUE(m->RootRaise->Checked());
}

TEST_F(UserDataTest, MenuTogglesThePanel) {
    const bool before = m->DataBox->Visible();
    m->DataMClick(m);
    EXPECT_NE(m->DataBox->Visible(), before);
    m->Dclose->Click();
    EXPECT_FALSE(m->DataBox->Visible());
}

}  // namespace
