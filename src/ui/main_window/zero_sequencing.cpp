// Stop-band zero sequencing (the pure orderings) and the pages' "Zeros Sequencing" handlers.
#include "ui/main_window/zero_sequencing.h"

#include <algorithm>
#include <utility>

#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "numeric/roots.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"

namespace {

// The roots beyond the 21-entry sequence table carry no sequence number (0); their numbers are
// neither read nor written there.
constexpr int seq_entries = 21;

int seq_of(const rootl& z, int i) { return i < seq_entries ? z.iseq[i] : 0; }

// The usable count: 0 .. 203.
int count_of(const rootl& z) { return std::clamp(static_cast<int>(z.or), 0, rootl::max_count); }

}  // namespace

void order_zeros_by_magnitude(rootl& z, bool ascending) {
    const int n = count_of(z);
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const long double mi = abs(z.root[i]);
            const long double mj = abs(z.root[j]);
            if (ascending ? mj < mi : mj > mi) {
                std::swap(z.root[i], z.root[j]);
                const int si = seq_of(z, i);
                const int sj = seq_of(z, j);
                if (i < seq_entries) z.iseq[i] = sj;
                if (j < seq_entries) z.iseq[j] = si;
            }
        }
    }
}

void order_zeros_symmetric(rootl& z) {
    order_zeros_by_magnitude(z, true);
    const int n = count_of(z);
    if (n <= 2) return;
    complexl roots[rootl::capacity] = {};
    int seqs[rootl::capacity] = {};
    const int h = (n + 2) / 2;
    for (int k = n; k >= h; --k) {
        roots[k] = z.root[2 * k - n];
        seqs[k] = seq_of(z, 2 * k - n);
    }
    for (int k = 1; k <= h - 1; ++k) {
        roots[k] = z.root[n - 2 * k + 1];
        seqs[k] = seq_of(z, n - 2 * k + 1);
    }
    // The new set replaces the old one whole.
    for (int k = 0; k < rootl::capacity; ++k) z.root[k] = k >= 1 && k <= n ? roots[k] : complexl{};
    for (int k = 0; k < seq_entries; ++k) z.iseq[k] = k >= 1 && k <= n ? seqs[k] : 0;
    z.or = n;
    z.val = 1;
}

int zero_sequence_mode(int item_index, bool group_shown, int type_code, bool stop_band_zeros, int high_order) {
    int mode = group_shown ? item_index : 0;
    if (mode < 0 || mode > 2) mode = 0;
    if (mode == 0 && (type_code == 8 || stop_band_zeros || high_order != 0)) mode = 1;
    return mode;
}

void order_zeros(rootl& z, int mode, int high_order, bool low_or_band_pass) {
    if (mode != 0 || high_order != 0) {
        const bool ascending = (mode == 1 && low_or_band_pass) || (mode == 2 && !low_or_band_pass);
        order_zeros_by_magnitude(z, ascending);
    } else {
        order_zeros_symmetric(z);
    }
}

// ---- the pages' handlers

void TMain::ZquenClick(TObject* /*Sender*/) {
    using namespace calvera::ui::refresh;
    if (design_loading) return;
    guarded_handler(46, [&] {
        if (!resequencing_zeros) {
            ResetDesign();
            ClearLumpedResults();
            ClearLumpedResults();
            if (zquen_line) {
                ClearLineResults();
                ClearLineResults();
            } else if (zquen_active) {
                ClearActiveResults();
                ClearActiveResults();
            }
        }
        const TRadioGroup* group = zquen_active ? Aquen : zquen_line ? Tquen : Zquen;
        const int mode = zero_sequence_mode(group->ItemIndex(), shown(group), itype, on(LinStop), norderhi);
        // Low pass and band pass ascend for "-->"; high pass and band stop descend.
        const bool low_or_band = !(hipas || bstop);
        order_zeros(gprzero, mode, norderhi, low_or_band);
        // A reordering alone (the prototype was rebuilt) leaves the results current: the
        // re-synthesis, which marks them stale first, is not started.
        if (resequencing_zeros) return;
        if (zquen_active) {
            AutoResynthActive();
        } else if (zquen_line) {
            AutoResynthLine();
        } else {
            AutoResynthLumped();
        }
    });
}

void TMain::TquenClick(TObject* Sender) {
    zquen_line = 1;
    ZquenClick(Sender);
    zquen_line = 0;
    if (!resequencing_zeros) AutoResynthLine();
}

void TMain::AquenClick(TObject* Sender) {
    zquen_active = 1;
    ZquenClick(Sender);
    zquen_active = 0;
    if (!resequencing_zeros) AutoResynthActive();
}
