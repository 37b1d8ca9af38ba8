#pragma once
// Freeze of the transfer-function windows: a copy of the window with its records in the first
// free slot (empty, or holding a hidden window, which is reused) of the main window's table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "numeric/notice.h"
#include "paint/graphics_form.h"
#include "platform/handler_guard.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

// `setup` gives the copy what it takes of this window beyond the records and the common
// controls. A full table shows the notice and creates nothing.
template <class W, class Setup>
void freeze_function_window(W& self, std::array<TRef<W>, frozen_slots>& slots, const char* name, Setup setup) {
    std::optional<byte_guard<std::uint8_t>> busy(std::in_place, drawbusy, std::uint8_t{1});
    const int slot = free_frozen_slot(slots);
    if (slot < 0) {
        busy.reset();
        show_notice("ERROR!", "Number of Transfer Function Graphs Exceeded");
        return;
    }
    if (slots[slot].get() == nullptr) slots[slot] = new W(Main, name + std::to_string(slot));
    W* f = slots[slot].get();
    f->take_records(self);
    f->FormCreate(f);
    f->frozen = 1;
    f->SetCaption(self.Caption() + " --FROZEN");
    f->Save->SetVisible(false);
    f->Para->SetVisible(self.Para->Visible());
    setup(*f);
    Main->PositionChildWindow(f, false);
    f->SetWidth(self.Width());
    f->SetHeight(self.Height());
    busy.reset();
    show_result_window(f, false);
    f->FormResize(f);
    self.Repaint();
}
