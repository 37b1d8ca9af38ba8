// Scripts for tests, so that no test waits for a person: what happens each time a form
// would run modally and each time a file dialog would ask.
#pragma once

#include "platform/controls_dialogs.h"
#include "platform/forms.h"

#include <deque>
#include <functional>
#include <string>

// While it exists, ShowModal runs the next queued step instead of a loop. A modal form
// with no step left is closed and counted as unexpected.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void then(std::function<void(TCustomForm&)> step) { steps_.push_back(std::move(step)); }
    int pending() const { return static_cast<int>(steps_.size()); }
    int handled() const { return handled_; }
    int unexpected() const { return unexpected_; }
    // Names of the forms seen, in order.
    const std::vector<std::string>& seen() const { return seen_; }

private:
    ModalResponder previous_;
    std::deque<std::function<void(TCustomForm&)>> steps_;
    int handled_ = 0;
    int unexpected_ = 0;
    std::vector<std::string> seen_;
};

// While it exists, file dialogs take the next queued answer: a file name and filter index,
// or a cancel. A dialog with no answer left is cancelled and counted as unexpected.
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void choose(const std::string& file_name, int filter_index = 0);
    void cancel();
    int pending() const { return static_cast<int>(answers_.size()); }
    int unexpected() const { return unexpected_; }
    // The dialogs as they were when asked (name, initial folder, file name, filter index).
    struct Asked {
        std::string name;
        std::string initial_dir;
        std::string file_name;
        int filter_index;
        bool save;
    };
    const std::vector<Asked>& asked() const { return asked_; }

private:
    struct Answer {
        bool chosen;
        std::string file_name;
        int filter_index;
    };
    FileDialogResponder previous_;
    std::deque<Answer> answers_;
    int unexpected_ = 0;
    std::vector<Asked> asked_;
};
