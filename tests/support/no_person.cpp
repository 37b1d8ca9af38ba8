// Linked into the Qt test binaries of our libraries: no test ever waits for a person.
//
// Before each test, default responders answer every modal form, file dialog and print dialog
// that the test has not scripted (ModalScript, FileDialogScript or its own responder win over
// them): the test fails at once, naming the form or dialog, and the form or dialog is cancelled.
// After each test, whatever it left behind is reported: visible forms, responders still
// installed and deferred work still queued, so one test cannot quietly change the next.
#include "platform/controls.h"
#include "platform/forms_modal.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

std::string describe(const TComponent& c) {
    std::string s = "\"" + c.Name() + "\"";
    if (const auto* control = dynamic_cast<const TControl*>(&c); control && !control->Caption().empty()) {
        s += " (caption \"" + control->Caption() + "\")";
    }
    return s;
}

// Named types, so that the end-of-test check can tell the defaults from a test's own.
struct NobodyAtTheForm {
    void operator()(TCustomForm& form) const {
        ADD_FAILURE() << "The modal form " << describe(form)
                      << " waited for a person; answer it with a ModalScript. It was cancelled.";
        form.Close();
    }
};
struct NobodyAtTheFileDialog {
    bool operator()(TOpenDialog& dialog) const {
        ADD_FAILURE() << "The file dialog " << describe(dialog)
                      << " waited for a person; answer it with a FileDialogScript. It was cancelled.";
        return false;
    }
};
struct NobodyAtThePrintDialog {
    bool operator()(TPrintDialog& dialog) const {
        ADD_FAILURE() << "The print dialog " << describe(dialog)
                      << " waited for a person; answer it with set_print_dialog_responder. It was cancelled.";
        return false;
    }
};

class NobodyAnswers : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        set_modal_responder(NobodyAtTheForm{});
        set_file_dialog_responder(NobodyAtTheFileDialog{});
        set_print_dialog_responder(NobodyAtThePrintDialog{});
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::string left;
        for (int i = 0; i < Screen()->FormCount(); ++i) {
            const TCustomForm* f = Screen()->Forms(i);
            if (f->Visible()) left += " a visible form " + describe(*f) + ";";
        }
        const ModalResponder modal = set_modal_responder({});
        const FileDialogResponder file = set_file_dialog_responder({});
        const PrintDialogResponder print = set_print_dialog_responder({});
        if (modal && !modal.target<NobodyAtTheForm>()) left += " a modal responder;";
        if (file && !file.target<NobodyAtTheFileDialog>()) left += " a file-dialog responder;";
        if (print && !print.target<NobodyAtThePrintDialog>()) left += " a print-dialog responder;";
        if (const int queued = Application()->PendingMessages(); queued > 0) {
            left += " " + std::to_string(queued) + " queued message(s);";
        }
        if (!left.empty()) {
            std::cerr << "[ LEFTOVER ] " << info.test_suite_name() << "." << info.name() << " left behind:" << left
                      << '\n';
        }
    }
};

// Registered before main runs; GoogleTest owns the listener.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NobodyAnswers);
    return true;
}();

}  // namespace
