// Components, forms and the screen without any display: ownership and lookup by name,
// visibility, z-order, frames, two-phase creation, Show, ShowModal, Close, Release, Repaint.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A notice-like form with a panel, labels and a button, built in its constructor.
class TNoticeForm : public TForm {
public:
    explicit TNoticeForm(TComponent* owner) : TForm(owner) {
        SetName("Notice");
        SetBorderStyle(bsNone);
        SetClientWidth(319);
        SetClientHeight(161);
        Panel = new TPanel(this);
        Panel->SetName("Panel");
        Panel->SetParent(this);
        Panel->SetBounds(8, 8, 300, 145);
        Text1 = new TLabel(this);
        Text1->SetName("Text1");
        Text1->SetParent(Panel);
        Text1->SetCaption("Text");
        OK = new TButton(this);
        OK->SetName("OK");
        OK->SetParent(Panel);
        OK->SetCaption("OK");
        OnCreate = bind_event(this, &TNoticeForm::FormCreate);
        OnShow = bind_event(this, &TNoticeForm::FormShow);
        OnPaint = bind_event(this, &TNoticeForm::FormPaint);
        OnClose = bind_event(this, &TNoticeForm::FormClose);
        OK->OnClick = bind_event(this, &TNoticeForm::OKClick);
    }

    void FormCreate(TObject*) { log += "create;"; }
    void FormShow(TObject*) { log += "show;"; }
    void FormPaint(TObject*) {
        log += "paint;";
        if (close_in_first_paint) Close();
    }
    void FormClose(TObject*, TCloseAction& action) {
        log += "close;";
        if (keep_open) action = caNone;
    }
    void OKClick(TObject*) { Close(); }

    TPanel* Panel;
    TLabel* Text1;
    TButton* OK;
    std::string log;
    bool close_in_first_paint = false;
    bool keep_open = false;
};

class ModalResponderScope {
public:
    explicit ModalResponderScope(ModalResponder r) : previous_(set_modal_responder(std::move(r))) {}
    ~ModalResponderScope() { set_modal_responder(std::move(previous_)); }

private:
    ModalResponder previous_;
};

// ---- components --------------------------------------------------------------------------

TEST(Components, FormFindsItsControlsByName) {
    std::unique_ptr<TNoticeForm> form(CreateForm<TNoticeForm>(nullptr));
    EXPECT_EQ(form->FindComponent("OK"), form->OK);
    EXPECT_EQ(find_component<TButton>(form.get(), "OK"), form->OK);
    EXPECT_EQ(find_component<TLabel>(form.get(), "OK"), nullptr);  // wrong kind
    EXPECT_EQ(form->FindComponent("ok"), nullptr);                  // names are exact
    EXPECT_EQ(form->FindComponent("Missing"), nullptr);
    EXPECT_EQ(form->FindChildControl("Text1"), form->Text1);  // through the panel
    EXPECT_EQ(form->Panel->FindChildControl("Panel"), nullptr);
    EXPECT_EQ(form->ComponentCount(), 3);
}

TEST(Components, NamesAreUniqueAmongAnOwnersComponents) {
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    a->SetName("Order");
    auto* b = new TEdit(&form);
    EXPECT_THROW(b->SetName("Order"), std::invalid_argument);
    EXPECT_EQ(b->Name(), "");
    a->SetName("Order");  // renaming to its own name is fine
    TForm other(nullptr);
    auto* c = new TEdit(&other);
    c->SetName("Order");  // another owner
    EXPECT_THROW(c->ChangeOwner(&form), std::invalid_argument);
}

// The lookup by name follows every way a name or an owner changes: renaming (also to no
// name), destruction, a change of owner and a name given while nobody owned the component.
// Taking a component or control out of the middle keeps the others in their order.
TEST(Components, LookupFollowsRenamesOwnersAndDestruction) {
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    auto* b = new TEdit(&form);
    auto* c = new TEdit(&form);
    a->SetName("A");
    b->SetName("B");
    c->SetName("C");
    b->SetName("Renamed");
    EXPECT_EQ(form.FindComponent("B"), nullptr);
    EXPECT_EQ(form.FindComponent("Renamed"), b);
    a->SetName("B");  // the freed name is free for another component
    EXPECT_EQ(form.FindComponent("B"), a);
    EXPECT_EQ(form.FindComponent("A"), nullptr);
    c->SetName("");
    EXPECT_EQ(form.FindComponent("C"), nullptr);
    EXPECT_EQ(form.FindComponent(""), nullptr);

    TForm other(nullptr);
    b->ChangeOwner(&other);
    EXPECT_EQ(form.FindComponent("Renamed"), nullptr);
    EXPECT_EQ(other.FindComponent("Renamed"), b);
    b->ChangeOwner(nullptr);
    b->SetName("Loose");  // nobody owns it: no lookup holds it
    EXPECT_EQ(other.FindComponent("Loose"), nullptr);
    b->ChangeOwner(&form);
    EXPECT_EQ(form.FindComponent("Loose"), b);
    EXPECT_THROW(c->SetName("Loose"), std::invalid_argument);

    // Components in the order they came: a, c, b. The middle one goes.
    c->SetParent(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    delete c;
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.Components(0), a);
    EXPECT_EQ(form.Components(1), b);
    ASSERT_EQ(form.ControlCount(), 2);
    EXPECT_EQ(form.Controls(0), a);
    EXPECT_EQ(form.Controls(1), b);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);
    delete a;
    EXPECT_EQ(form.FindComponent("B"), nullptr);  // a destroyed component is never found
    EXPECT_EQ(form.FindComponent("Loose"), b);
    EXPECT_NO_THROW(c = new TEdit(&form); c->SetName("B"));
    EXPECT_EQ(form.FindComponent("B"), c);
}

TEST(Components, OwnerDestroysWhatItOwnsAndReferencesClear) {
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* edit = new TEdit(form);
    edit->SetParent(panel);
    TRef<TEdit> edit_ref(edit);
    TRef<TForm> form_ref(form);
    delete panel;  // a parent takes its child controls along
    EXPECT_FALSE(edit_ref);
    EXPECT_EQ(form->ComponentCount(), 0);
    auto* label = new TLabel(form);
    TRef<TLabel> label_ref(label);
    delete form;
    EXPECT_FALSE(label_ref);
    EXPECT_FALSE(form_ref);
}

TEST(Components, ControlOwnedElsewhereLeavesItsParentWhenDestroyed) {
    TForm owner(nullptr);
    TForm host(nullptr);
    auto* edit = new TEdit(&owner);
    edit->SetParent(&host);
    EXPECT_EQ(host.ControlCount(), 1);
    delete edit;
    EXPECT_EQ(host.ControlCount(), 0);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Components, ParentCannotBeADescendant) {
    TForm form(nullptr);
    auto* outer = new TPanel(&form);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    EXPECT_THROW(outer->SetParent(inner), std::invalid_argument);
    EXPECT_THROW(outer->SetParent(outer), std::invalid_argument);
}

// ---- visibility --------------------------------------------------------------------------

TEST(Visibility, OwnFlagWhateverTheParents) {
    TForm form(nullptr);  // hidden
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    auto* check = new TCheckBox(&form);
    check->SetParent(box);
    box->Hide();
    EXPECT_TRUE(check->Visible());
    EXPECT_FALSE(check->Showing());
    box->Show();
    EXPECT_TRUE(check->Visible());
    EXPECT_FALSE(check->Showing());  // the form is still hidden
    check->Hide();
    EXPECT_FALSE(check->Visible());
}

// ---- geometry ----------------------------------------------------------------------------

struct FrameCase {
    TFormBorderStyle style;
    int extra_width;
    int extra_height;
};

class FormFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FormFrame, OuterMinusClientIsFixed) {
    TForm form(nullptr);
    form.SetBorderStyle(GetParam().style);
    form.SetClientWidth(688);
    form.SetClientHeight(453);
    EXPECT_EQ(form.ClientWidth(), 688);
    EXPECT_EQ(form.ClientHeight(), 453);
    EXPECT_EQ(form.Width() - form.ClientWidth(), GetParam().extra_width);
    EXPECT_EQ(form.Height() - form.ClientHeight(), GetParam().extra_height);
    form.SetBounds(10, 20, 500, 400);
    EXPECT_EQ(form.Height() - form.ClientHeight(), GetParam().extra_height);
}

INSTANTIATE_TEST_SUITE_P(BorderStyles, FormFrame,
                         ::testing::Values(FrameCase{bsNone, 0, 0}, FrameCase{bsSingle, 6, 28},
                                           FrameCase{bsSizeable, 8, 30}, FrameCase{bsDialog, 6, 28},
                                           FrameCase{bsToolWindow, 6, 22}, FrameCase{bsSizeToolWin, 8, 24}),
                         [](const auto& info) { return "Style" + std::to_string(info.param.style); });

TEST(Geometry, AlignedChildrenFillTheClientArea) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
    auto* top = new TPanel(&form);
    top->SetHeight(40);
    top->SetParent(&form);
    top->SetAlign(alTop);
    auto* bottom = new TScrollBar(&form);
    bottom->SetParent(&form);
    bottom->SetAlign(alBottom);
    auto* rest = new TPanel(&form);
    rest->SetParent(&form);
    rest->SetAlign(alClient);
    EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 400, 40}));
    EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 283, 400, 300}));
    EXPECT_EQ(rest->BoundsRect(), (TRect{0, 40, 400, 283}));
    form.SetWidth(600);
    EXPECT_EQ(top->Width(), 600);
    EXPECT_EQ(rest->BoundsRect(), (TRect{0, 40, 600, 283}));
    top->Hide();
    EXPECT_EQ(rest->BoundsRect(), (TRect{0, 0, 600, 283}));
}

TEST(Geometry, ResizeRunsOnResize) {
    TForm form(nullptr);
    int runs = 0;
    form.OnResize = [&](TObject*) { ++runs; };
    form.SetBounds(5, 5, form.Width(), form.Height());  // moved only
    EXPECT_EQ(runs, 0);
    form.SetWidth(form.Width() + 1);
    EXPECT_EQ(runs, 1);
}

TEST(ZOrder, BringToFrontAndSendToBackAmongSiblings) {
    TForm form(nullptr);
    auto* a = new TGroupBox(&form);
    auto* b = new TGroupBox(&form);
    auto* c = new TGroupBox(&form);
    for (TControl* x : {static_cast<TControl*>(a), static_cast<TControl*>(b), static_cast<TControl*>(c)}) {
        x->SetParent(&form);
    }
    a->BringToFront();
    EXPECT_EQ(form.Controls(0), b);
    EXPECT_EQ(form.Controls(1), c);
    EXPECT_EQ(form.Controls(2), a);
    c->SendToBack();
    EXPECT_EQ(form.Controls(0), c);
    EXPECT_EQ(form.Controls(1), b);
    EXPECT_EQ(form.Controls(2), a);
}

// ---- life cycle --------------------------------------------------------------------------

TEST(FormLifeCycle, CreateRunsOnCreateAfterTheConstructor) {
    std::unique_ptr<TNoticeForm> form(CreateForm<TNoticeForm>(nullptr));
    EXPECT_EQ(form->log, "create;");
    EXPECT_FALSE(form->Visible());
}

TEST(FormLifeCycle, ShowRunsOnShowAndActivatesThenPaintsFromTheLoop) {
    TNoticeForm form(nullptr);
    int activations = 0;
    form.OnActivate = [&](TObject*) { ++activations; };
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(Screen()->ActiveForm(), &form);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(form.log, "show;");
    Application()->ProcessMessages();
    EXPECT_EQ(form.log, "show;paint;");
    form.Show();  // already visible: no second OnShow
    Application()->ProcessMessages();
    EXPECT_EQ(form.log, "show;paint;");
    form.Hide();
}

TEST(FormLifeCycle, RepaintRunsOnPaintAtOnceEvenWhenHidden) {
    TNoticeForm form(nullptr);
    form.Repaint();
    EXPECT_EQ(form.log, "paint;");
}

TEST(FormLifeCycle, InvalidatePaintsOnceFromTheLoopAndOnlyWhenVisible) {
    TNoticeForm form(nullptr);
    form.Invalidate();
    Application()->ProcessMessages();
    EXPECT_EQ(form.log, "");
    form.Show();
    form.Invalidate();
    form.Invalidate();
    Application()->ProcessMessages();
    EXPECT_EQ(form.log, "show;paint;");
    form.Hide();
}

TEST(FormLifeCycle, CloseRunsOnCloseAtOnceAndHides) {
    TNoticeForm form(nullptr);
    form.Show();
    form.Close();
    EXPECT_EQ(form.log, "show;close;");
    EXPECT_FALSE(form.Visible());
    form.keep_open = true;
    form.Show();
    form.Close();
    EXPECT_TRUE(form.Visible());
    form.keep_open = false;
    form.Close();
    EXPECT_FALSE(form.Visible());
    Application()->ProcessMessages();
}

TEST(FormLifeCycle, CloseWithFreeReleasesLater) {
    auto* form = new TNoticeForm(nullptr);
    TRef<TNoticeForm> ref(form);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Show();
    form->Close();
    EXPECT_TRUE(ref);
    Application()->ProcessMessages();
    EXPECT_FALSE(ref);
}

TEST(FormLifeCycle, ReleaseIsDeferredAndLapsesWhenDestroyedFirst) {
    auto* form = new TNoticeForm(nullptr);
    TRef<TNoticeForm> ref(form);
    form->Release();
    EXPECT_TRUE(ref);
    EXPECT_EQ(Application()->PendingMessages(), 1);
    Application()->ProcessMessages();
    EXPECT_FALSE(ref);

    auto* second = new TNoticeForm(nullptr);
    second->Release();
    delete second;  // the deferred request must not act on the destroyed form
    Application()->ProcessMessages();
    EXPECT_EQ(Application()->PendingMessages(), 0);
}

TEST(FormLifeCycle, HidingTheActiveFormActivatesTheNextVisibleOne) {
    TForm main(nullptr);
    TNoticeForm notice(nullptr);
    int main_activations = 0;
    main.OnActivate = [&](TObject*) { ++main_activations; };
    main.Show();
    notice.Show();
    EXPECT_EQ(Screen()->ActiveForm(), &notice);
    notice.Close();
    EXPECT_EQ(Screen()->ActiveForm(), &main);
    EXPECT_EQ(main_activations, 2);
    main.Hide();
    EXPECT_EQ(Screen()->ActiveForm(), nullptr);
    Application()->ProcessMessages();
}

// ---- modal forms -------------------------------------------------------------------------

TEST(ShowModal, ResponderActsAsTheUser) {
    std::unique_ptr<TNoticeForm> form(CreateForm<TNoticeForm>(nullptr));
    int calls = 0;
    ModalResponderScope scope([&](TCustomForm& f) {
        ++calls;
        EXPECT_EQ(&f, form.get());
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.Modal());
        find_component<TButton>(&f, "OK")->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(form->log, "create;show;paint;close;");
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

TEST(ShowModal, FormClosingInItsFirstPaintReturnsAtOnce) {
    TNoticeForm form(nullptr);
    form.close_in_first_paint = true;
    int calls = 0;
    ModalResponderScope scope([&](TCustomForm&) { ++calls; });
    form.ShowModal();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(form.log, "show;paint;close;");
    EXPECT_FALSE(form.Visible());
}

TEST(ShowModal, ResponderThatLeavesTheFormOpenGetsItClosed) {
    TNoticeForm form(nullptr);
    ModalResponderScope scope([](TCustomForm&) {});
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.log, "show;paint;close;");
}

TEST(ShowModal, ModalResultEndsTheModalRun) {
    TNoticeForm form(nullptr);
    ModalResponderScope scope([](TCustomForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST(ShowModal, VisibleFormCannotBeShownModally) {
    TNoticeForm form(nullptr);
    form.Show();
    EXPECT_THROW(form.ShowModal(), std::logic_error);
    form.Hide();
}

TEST(ShowModal, WithoutLoopOrResponderRefuses) {
    PlatformBackend* previous = set_platform_backend(nullptr);
    TNoticeForm form(nullptr);
    EXPECT_THROW(form.ShowModal(), std::logic_error);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
    set_platform_backend(previous);
}

// ---- screen ------------------------------------------------------------------------------

TEST(Screen, FormMonitorHoldsTheForm) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    TMonitor* m = form.Monitor();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(Screen()->MonitorCount(), 1);
    EXPECT_TRUE(m->BoundsRect().Contains({250, 200}));
    form.SetBounds(-5000, -10000, 300, 200);  // parked off screen: the nearest monitor
    EXPECT_NE(form.Monitor(), nullptr);
}

TEST(Screen, MaximisedFormFillsItsMonitorAndRestores) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    form.SetWindowState(wsMaximized);
    EXPECT_EQ(form.BoundsRect(), form.Monitor()->WorkareaRect());
    form.SetWindowState(wsNormal);
    EXPECT_EQ(form.BoundsRect(), (TRect{100, 100, 400, 300}));
}

}  // namespace

namespace {

// A notice box that, shown without waiting, moves its text elsewhere at its first paint
// and closes itself; the caller releases it right after showing it.
TEST(FormLifeCycle, NonModalBoxClosingInItsFirstPaintFromTheLoop) {
    std::string strip;
    auto* box = new TNoticeForm(nullptr);
    TRef<TNoticeForm> ref(box);
    box->Text1->SetCaption("Notice");
    box->OnPaint = [&](TObject*) {
        strip = box->Text1->Caption();
        box->Close();
        box->Release();
    };
    box->Show();
    EXPECT_EQ(strip, "");  // painting waits for the loop
    Application()->ProcessMessages();
    EXPECT_EQ(strip, "Notice");
    EXPECT_FALSE(ref);
}

TEST(Focus, RequestsOnControlsThatCannotTakeTheFocusDoNothing) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    int enters = 0;
    edit->OnEnter = [&](TObject*) { ++enters; };
    edit->SetFocus();  // the form is hidden
    EXPECT_EQ(form.ActiveControl(), nullptr);
    form.Show();
    edit->SetEnabled(false);
    edit->SetFocus();
    EXPECT_EQ(form.ActiveControl(), nullptr);
    edit->SetEnabled(true);
    edit->SetFocus();
    EXPECT_EQ(form.ActiveControl(), edit);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(enters, 1);
    form.Hide();
    EXPECT_FALSE(edit->Focused());
    Application()->ProcessMessages();
}

TEST(Application, RunShowsTheMainFormUntilItCloses) {
    PlatformBackend* previous = set_platform_backend(nullptr);
    auto* main = new TNoticeForm(nullptr);
    Application()->SetMainForm(main);
    main->close_in_first_paint = true;  // closing the main form ends the program
    Application()->Run();
    EXPECT_EQ(main->log, "show;paint;close;");
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(main->Visible());
    Application()->SetMainForm(nullptr);
    delete main;
    set_platform_backend(previous);
}

}  // namespace

namespace {

TEST(Application, TerminateEndsModalFormsAsCancelled) {
    TNoticeForm dialog(nullptr);
    ModalResponderScope scope([](TCustomForm&) {
        Application()->Terminate();  // say, the host closed the program meanwhile
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(dialog.log, "show;paint;close;");
    EXPECT_FALSE(dialog.Visible());
}

}  // namespace
