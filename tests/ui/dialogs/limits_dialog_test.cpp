// The graph limits dialog run through a scripted modal loop: the rows it shows, what "O.K.",
// "Cancel", the restore buttons and "Freeze Limits" do to the record and the frozen tables, and
// that the form is released after each use.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "design/axis_scaling.h"
#include "numeric/number_text.h"
#include "platform/controls_layout_audit.h"
#include "platform/forms_modal.h"
#include "ui/dialogs/limits_dialog.h"
#include "ui/main_window/result_windows.h"
#include "../ui_test_support.h"

namespace {

// Opens the limits dialog on a prepared record, acts on it in one scripted step and then inspects
// the record. SetUp builds a frequency graph with three rows, and run wraps edit_graph_limits with
// the script and the checks common to all uses. The frozen limits freqfrez, freqmax and freqdiv
// are globals that outlive a test, so SetUp saves them and TearDown puts them back. Tests for
// another kind of graph replace the record before calling run.
class LimitsDialog : public PermanentFormsTest {
protected:
    void SetUp() override {
        PermanentFormsTest::SetUp();
        create_permanent_forms();
        // Saved before the next line clears it; the other way round TearDown would restore 0.
        saved_freeze_ = freqfrez;
        freqfrez = 0;  // the frequency limits start unfrozen, whatever an earlier test opened
        std::copy(freqmax, freqmax + data::axes, saved_max_);
        saved_div_ = freqdiv;
        record = std::make_unique<data>();
        data& d = *record;
        d.type = data::frequency;
        d.ny = 5;
        d.cstyle[0] = 1;
        d.cstyle[1] = 2;
        d.cstyle[2] = 2;
        std::snprintf(d.ytitle[0], 200, "Magnitude (dB)");
        std::snprintf(d.ytitle[1], 200, "Phase (Deg)");
        std::snprintf(d.ytitle[2], 200, "Group Delay (Sec)");
        const double lo[3] = {-80, -180, 0}, hi[3] = {0, 180, 1.23456e-3};
        for (int k = 0; k < 3; ++k) {
            // User and automatic limits start equal, so a field that differs from its default does
            // so because of the test's own edit.
            d.yminauto[k] = d.yminuser[k] = lo[k];
            d.ymaxauto[k] = d.ymaxuser[k] = hi[k];
        }
        d.lunits[2] = 1;
        d.ndivauto = d.ndivuser = 8;
    }
    void TearDown() override {
        freqfrez = saved_freeze_;
        std::copy(saved_max_, saved_max_ + data::axes, freqmax);
        freqdiv = saved_div_;
        PermanentFormsTest::TearDown();
    }

    // Runs the dialog with one scripted step.
    bool run(std::function<void(TLimits&)> step) {
        // The step must end the dialog itself, through a button handler or Close, since nothing
        // else here closes it. The result is true after "O.K." and false after "Cancel" or
        // closing.
        ModalScript script;
        script.then([&](TCustomForm& f) {
            auto* limits = dynamic_cast<TLimits*>(&f);
            // A failed assertion leaves only this lambda, so the step never runs on a form of
            // another type.
            ASSERT_NE(limits, nullptr);
            step(*limits);
        });
        const bool ok = edit_graph_limits(*record);
        // A step still pending would mean that the dialog never opened and the step's own checks
        // never ran.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.unexpected(), 0);
        // The global form pointer must be empty again, which shows that the dialog was released.
        EXPECT_FALSE(Limits);
        return ok;
    }

    std::unique_ptr<data> record;

private:
    std::uint8_t saved_freeze_ = 0;
    double saved_max_[data::axes] = {};
    int saved_div_ = 0;
};

}  // namespace

TEST_F(LimitsDialog, ShowsThreeTitledRowsWithTheirDefaults) {
    run([](TLimits& f) {
        EXPECT_EQ(f.Caption(), "Change Form Limits");
        EXPECT_EQ(f.graflabel[0]->Caption(), "Magnitude (dB)");
        EXPECT_EQ(f.graflabel[1]->Caption(), "Phase (Deg)");
        EXPECT_EQ(f.graflabel[2]->Caption(), "Group Delay (Sec)");
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.grafmin[i]->Visible());
        EXPECT_EQ(f.grafmin[0]->Text(), "-80");
        // The label comes from the automatic limit, the edit field from the user's.
        EXPECT_EQ(f.grafmaxtxt[1]->Caption(), "Default = 180");
        // The delay's numbers carry an engineering prefix.
        EXPECT_EQ(f.grafmax[2]->Text(), format_value(1.23456e-3, 4, false, ""));
        EXPECT_EQ(f.divs->Text(), "8");
        EXPECT_EQ(f.divstxt->Caption(), "Default = 8");
        EXPECT_FALSE(f.divsx->Visible());
        EXPECT_FALSE(f.Freeze->Checked());
        f.RegrafClick(nullptr);
    });
}

TEST_F(LimitsDialog, OkWithoutEditsChangesNothing) {
    auto before = std::make_unique<data>(*record);
    EXPECT_TRUE(run([](TLimits& f) { f.RegrafClick(nullptr); }));
    // The bytewise comparison covers the set flags too. The delay's field shows formatted text,
    // yet the record must keep 1.23456e-3 exactly, so an untouched field must not alter its value.
    EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(data)), 0);
}

TEST_F(LimitsDialog, TenAndMinusTenAreSwapped) {
    run([](TLimits& f) {
        // The minimum is entered above the maximum. The pair is stored in order as -10 and 10, and
        // both ends count as set by the user.
        f.grafmin[0]->SetText("10");
        f.grafmax[0]->SetText("-10");
        f.RegrafClick(nullptr);
    });
    EXPECT_EQ(record->yminuser[0], -10);
    EXPECT_EQ(record->ymaxuser[0], 10);
    EXPECT_EQ(record->yminset[0], 1);
    EXPECT_EQ(record->ymaxset[0], 1);
}

TEST_F(LimitsDialog, CancelLeavesTheRecord) {
    auto before = std::make_unique<data>(*record);
    EXPECT_FALSE(run([](TLimits& f) {
        // An edit is made first so that cancelling has something to discard.
        f.grafmin[0]->SetText("10");
        f.CancelClick(nullptr);
    }));
    EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(data)), 0);
}

TEST_F(LimitsDialog, ClosingByTheTitleBarCancels) {
    auto before = std::make_unique<data>(*record);
    EXPECT_FALSE(run([](TLimits& f) {
        f.grafmin[0]->SetText("10");
        f.Close();
    }));
    EXPECT_EQ(std::memcmp(before.get(), record.get(), sizeof(data)), 0);
}

TEST_F(LimitsDialog, RestoreDefaultsClearsTheSetFlags) {
    // Row 1 starts with a user maximum of 90 against a default of 180, and the divisions with 4
    // against 8, so each restore button has a visible change to make.
    record->ymaxset[1] = 1;
    record->ymaxuser[1] = 90;
    record->divset = 1;
    record->ndivuser = 4;
    run([](TLimits& f) {
        EXPECT_EQ(f.grafmax[1]->Text(), "90");
        // The field shows the default at once; the flags in the record are checked after the
        // dialog has been accepted.
        f.res2defClick(nullptr);
        EXPECT_EQ(f.grafmax[1]->Text(), "180");
        f.resdivdefClick(nullptr);
        EXPECT_EQ(f.divs->Text(), "8");
        f.RegrafClick(nullptr);
    });
    EXPECT_EQ(record->ymaxset[1], 0);
    EXPECT_EQ(record->divset, 0);

    // "Restore All Defaults" after edits in every row.
    run([](TLimits& f) {
        // -1 differs from each default minimum (-80, -180 and 0), and 3 from the default 8, so
        // every row really is edited before the restore.
        for (int i = 0; i < 3; ++i) f.grafmin[i]->SetText("-1");
        f.divs->SetText("3");
        f.ResallClick(nullptr);
        f.RegrafClick(nullptr);
    });
    for (int k = 0; k < 3; ++k) EXPECT_EQ(record->yminset[k], 0) << k;
    EXPECT_EQ(record->divset, 0);
}

TEST_F(LimitsDialog, FreezeWritesTheTablesOfTheKind) {
    freqfrez = 0;
    run([](TLimits& f) {
        f.grafmax[0]->SetText("5");
        // Far above the permitted count, so it is cut to max_user_divisions, both in the record
        // and in the frozen value.
        f.divs->SetText("1000000000");
        f.Freeze->SetChecked(true);
        f.RegrafClick(nullptr);
    });
    EXPECT_EQ(freqfrez, 1);
    EXPECT_EQ(freqmax[0], 5);
    EXPECT_EQ(freqdiv, max_user_divisions);
    EXPECT_EQ(record->ndivuser, max_user_divisions);
    // The next dialog of this kind opens ticked.
    run([](TLimits& f) {
        // The tick comes from the global freqfrez left by the first run, not from the form, which
        // was released in between.
        EXPECT_TRUE(f.Freeze->Checked());
        f.CancelClick(nullptr);
    });
}

TEST_F(LimitsDialog, SquarePlaneShowsTheVerticalRowOnly) {
    // A new record drops the three frequency rows of SetUp.
    record = std::make_unique<data>();
    record->type = data::s_plane;
    record->lsquare = 1;
    std::snprintf(record->ytitle[0], 200, "Imag");
    run([](TLimits& f) {
        EXPECT_FALSE(f.grafmin[0]->Visible());
        EXPECT_TRUE(f.grafmin[1]->Visible());
        // The vertical axis is entry 0 of the record but appears in the dialog's middle row, so
        // the two indexes differ here.
        EXPECT_EQ(f.graflabel[1]->Caption(), "Imag");
        EXPECT_FALSE(f.grafmin[2]->Visible());
        EXPECT_EQ(f.divslabel->Caption(), "No. of Divisions");
        EXPECT_FALSE(f.divsx->Visible());
        f.RegrafClick(nullptr);
    });
}

TEST_F(LimitsDialog, PlaneWithBothCountsLaysOutWithoutOverlaps) {
    record = std::make_unique<data>();
    record->type = data::s_plane;
    std::snprintf(record->ytitle[0], 200, "Imag");
    // Unlike the square plane above, lsquare is not set here, so the real axis has its own row and
    // division count.
    record->ndivuserx = record->ndivautox = 6;
    run([](TLimits& f) {
        EXPECT_TRUE(f.divsx->Visible());
        EXPECT_EQ(f.divslabelx->Caption(), "No. of Real Divs");
        EXPECT_EQ(f.divslabel->Caption(), "No. of Imag Divs");
        EXPECT_EQ(f.graflabel[0]->Caption(), "Real");
        // The audit needs the form as laid out for this record, so it runs inside the step; an
        // empty list means no findings.
        EXPECT_EQ(audit_layout(f), std::vector<std::string>{});
        f.divsx->SetText("9");
        f.RegrafClick(nullptr);
    });
    // The edited count is stored and flagged as the user's own, replacing the automatic 6.
    EXPECT_EQ(record->ndivuserx, 9);
    EXPECT_EQ(record->divsetx, 1);
}
