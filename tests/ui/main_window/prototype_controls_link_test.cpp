// The prototype generators read the main window's own controls once they are installed, and
// nothing after they are taken away.
#include <gtest/gtest.h>

#include <memory>

#include "approx/legendre.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/prototype_controls_link.h"

namespace {

// Builds a full control set on a bare form, points the global table of prototype controls at it
// and checks that the design code then reads those controls. Set-up saves the table before a test
// can change it, and tear-down puts it back while the form still exists, so no pointer to a
// destroyed control stays behind for later tests. Each test installs the controls itself. Those
// that run a generator or the specification checks also save and restore the design globals they
// change.
class PrototypeControlsLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = main_controls;
        form_ = std::make_unique<TForm>(nullptr);
        calvera::ui::build_control_set(*form_, set_);
    }
    void TearDown() override { main_controls = saved_; }

    // Declared before the set, so it is destroyed after it and the set's pointers never outlast
    // their controls.
    std::unique_ptr<TForm> form_;
    calvera::ui::ControlSet set_;
    main_window_controls saved_{};
};

TEST_F(PrototypeControlsLink, PointsAtTheSetsControls)
{
    install_prototype_controls(set_);
    // Addresses are compared, not contents: each entry must be the very control of this set, not
    // one in a like state.
    EXPECT_EQ(main_controls.ZigZag, set_.ZigZag);
    EXPECT_EQ(main_controls.PasHiLo2, set_.PasHiLo2);
    EXPECT_EQ(main_controls.ConstrictPassband, set_.ConstrictPassband);
    EXPECT_EQ(main_controls.FCon, set_.FCon);
    EXPECT_EQ(main_controls.BandSelect, set_.BandSelect);
    EXPECT_EQ(main_controls.Equirip, set_.Equirip);
    EXPECT_EQ(main_controls.Ndel, set_.Ndel);
    EXPECT_EQ(main_controls.GausTrans, set_.GausTrans);
    EXPECT_EQ(main_controls.InvLegendre2, set_.InvLegendre2);
    EXPECT_EQ(main_controls.MagGrid, set_.MagGrid);
    EXPECT_EQ(main_controls.MinQ, set_.MinQ);
    EXPECT_EQ(main_controls.HiLoPass, set_.HiLoPass);
    EXPECT_EQ(main_controls.FilType, set_.FilType);
    EXPECT_EQ(main_controls.DipType, set_.DipType);
    EXPECT_EQ(main_controls.FilImp, set_.FilImp);
    EXPECT_EQ(main_controls.Asymmetric, set_.Asymmetric);
    EXPECT_EQ(main_controls.OrderHi, set_.OrderHi);
    EXPECT_EQ(main_controls.ETnull, set_.ETnull);
    EXPECT_EQ(main_controls.Ripple, set_.Ripple);
    EXPECT_EQ(main_controls.Ndel2, set_.Ndel2);
    EXPECT_EQ(main_controls.Nequ, set_.Nequ);
    EXPECT_EQ(main_controls.GenResistor, set_.GenResistor);
    EXPECT_EQ(main_controls.LoadResistor, set_.LoadResistor);
    EXPECT_EQ(main_controls.ETRg, set_.ETRg);
    EXPECT_EQ(main_controls.ETRl, set_.ETRl);
    EXPECT_EQ(main_controls.FIRtaps, set_.FIRtaps);
    remove_prototype_controls();
    EXPECT_EQ(main_controls.ZigZag, nullptr);
    EXPECT_EQ(main_controls.MagGrid, nullptr);
}

// "Inverse Legendre 1" checked on the window gives the inverse form where the box shows (the
// active, switched-capacitor and digital pages); checked and hidden, the plain form.
TEST_F(PrototypeControlsLink, GeneratorReadsTheWindowsBox)
{
    // The generator writes its result into ks and takes its order from norder, both global, so
    // both are kept for the end of the test.
    const std::int32_t order = norder;
    const poly2l k = ks;
    install_prototype_controls(set_);
    set_.InvLegendre->SetChecked(true);
    norder = 3;
    set_.InvLegendre->Show();
    legendre_prototype();
    // For order 3 the numerator has order 6 in both forms. The denominator tells them apart: order
    // 4 for the inverse form, 0 for the plain one.
    EXPECT_EQ(ks.num.or, 6);
    EXPECT_EQ(ks.den.or, 4);
    // The tick stays on; visibility is all that changes between the two runs.
    set_.InvLegendre->Hide();
    legendre_prototype();
    EXPECT_EQ(ks.num.or, 6);
    EXPECT_EQ(ks.den.or, 0);
    norder = order;
    ks = k;
}

// The specification checks read the window's own class list: its multi-band placeholder item
// is refused before any other rule.
TEST_F(PrototypeControlsLink, ChecksReadTheWindowsClassList)
{
    const bool checked_saved = spec_checked;
    const std::uint8_t shown_saved = notice_shown;
    const std::uint8_t busy_saved = design_busy;
    install_prototype_controls(set_);
    set_.HiLoPass->Items()->SetStrings(2, "----------------");
    set_.HiLoPass->SetItemIndex(2);
    // Known starting values, so that the outcome does not depend on what earlier tests left in
    // these flags.
    spec_checked = false;
    notice_shown = 0;
    design_busy = 0;
    RecordingNoticeSink sink;
    const bool refused = check_specification();
    // The globals go back before the first ASSERT, which leaves the test when it fails and would
    // skip a restore placed after it.
    spec_checked = checked_saved;
    notice_shown = shown_saved;
    design_busy = busy_saved;
    EXPECT_TRUE(refused);
    // The count is asserted first because the next line indexes the list, which would be out of
    // range if it were empty.
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Select a Valid Filter Class");
}

}  // namespace
