// Opening a design file: the main window as the reader's sink, the preparation that brings the
// window to a fresh design, the line loop over the file's bytes, the steps that apply what was
// read, and File → Open.
//
// A file is read whole into memory first; a file that cannot be opened or read, is empty, is
// larger than the grammar's limit or holds no line the reader takes is refused with nothing
// changed. Only then is the current design replaced, and the loop runs on the bytes, so no I/O
// failure can stop it halfway.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>
#include <memory>
#include <string>

#include "approx/transfer_drivers.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/implementation_rules.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/design_check.h"
#include "file/design_reader.h"
#include "file/design_upgrades.h"
#include "file/earlier_second_tanks.h"
#include "file/line_grammar.h"
#include "numeric/number_text.h"
#include "platform/atomic_file.h"
#include "platform/handler_guard.h"
#include "platform/paths.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/control_helpers.h"
#include "ui/commands/design_file_commands.h"
#include "ui/commands/design_window_reopen.h"
#include "ui/commands/passive_command.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/vanter/panel_restore.h"
#include "ui/permanent_forms.h"
#include "ui/vanter/vanter_panel.h"
#include "ui/main_window/zero_kind_labels.h"
#include "ui/dialogs/zeros_dialog.h"


namespace {

// The main window, its one-page panel and the zeros dialog as the reader's sink.
class main_sink : public calvera::file::component_sink {
public:
    main_sink(TMain& main, calvera::file::design_read_state& state)
        : component_sink(&main, main.MainBasic, AddZeros), main_(main), state_(state) {}

    void press_implementation(int implementation) override {
        TVanterBasic* panel = main_.MainBasic;
        if (!panel) return;
        switch (implementation) {
        case 0: panel->BaseLumpedClick(&main_); break;
        case 1: panel->BaseActiveClick(&main_); break;
        case 2: panel->BaseSwCapClick(&main_); break;
        case 3: panel->BaseDigitalClick(&main_); break;
        case 4: panel->BaseDistribClick(&main_); break;
        default: break;
        }
    }
    void set_zero_totals(int total_order, int sequence_total) override {
        if (!AddZeros) return;
        AddZeros->TotalOrder = total_order;
        AddZeros->OrderSpread = sequence_total;
    }
    void value_read(std::string_view key) override;

private:
    TMain& main_;
    calvera::file::design_read_state& state_;
};

// The length edits of the distributed page, converted when the file's unit is not the window's.
constexpr const char* length_edit_names[] = {"Strip_Thick", "Diel_Height", "Diel_Height2", "Cover_Height",
                                             "Suspend_Height", "ETHWidval", "ETHgap", "ETRHgap", "HairExt"};

// The design values a file gives beside its controls. The handlers and the refresh that the
// closing steps run derive several of them from the controls (the stop band, the terminations,
// the line values), and so do the handlers that later lines of the file run while the line loop
// goes on; the file's values are what the design held when it was saved. Each value is taken as
// its own line left it (main_sink::value_read) and put back once those steps have run. A value
// the file does not give keeps what the controls made of it.
struct design_value {
    const char* key;
    void* address;
    std::size_t size;
};

template <class T>
design_value value_of(const char* key, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {key, &value, sizeof(T)};
}

const std::vector<design_value>& design_values() {
    static const std::vector<design_value> table = [] {
        std::vector<design_value> t;
        for (auto [key, value] : {std::pair{"stoprip", &stoprip}, {"stopdb", &stopdb}, {"stopdbhi", &stopdbhi},
                                  {"stopfreq", &stopfreq}, {"stopfreqhi", &stopfreqhi}, {"stopfreqdb", &stopfreqdb},
                                  {"setatten", &setatten}, {"setfreq", &setfreq}, {"rgvalue", &rgvalue},
                                  {"rgrovalue", &rgrovalue}, {"rlvalue", &rlvalue}, {"alpcos", &alpcos}})
            t.push_back(value_of(key, *value));
        for (auto [key, value] : {std::pair{"passf", &passf}, {"passfhi", &passfhi}, {"passfdb", &passfdb},
                                  {"cutdel", &cutdel}, {"Tnull", &Tnull}, {"TRo", &TRo}, {"TGo", &TGo}, {"TVo", &TVo},
                                  {"TZo", &TZo}, {"PVo", &PVo}, {"TRg", &TRg}, {"TRl", &TRl}, {"TSo", &TSo},
                                  {"TSego", &TSo}, {"Dnull", &Dnull}, {"Dsego", &Dsego}, {"trgvalue", &TRg},
                                  {"trlvalue", &TRl}})
            t.push_back(value_of(key, *value));
        for (auto [key, value] : {std::pair{"lpass", &lpass}, {"lfreq", &lfreq}, {"ldb", &ldb}, {"lfliphi", &lfliphi},
                                  {"constrictvar", &constrictvar}, {"constrictorg", &constrictorg},
                                  {"lorderhiset", &lorderhiset}, {"Tcomb", &Tcomb}, {"Zmode", &Zmode},
                                  {"lhavecir", &lhavecir}, {"lhavetrn", &lhavetrn}})
            t.push_back(value_of(key, *value));
        t.push_back(value_of("lfrinv", lfrinv));
        t.push_back(value_of("lfrinvp", lfrinvp));
        return t;
    }();
    return table;
}

std::string bytes_of(const design_value& v) { return std::string(static_cast<const char*>(v.address), v.size); }

class kept_design_values {
public:
    enum class taken { as_read, as_now };
    // Every value as it is now, or, as_read, for a value whose line the reader took, as that
    // line left it.
    kept_design_values(const calvera::file::design_read_state& state, taken how) : state_(state) {
        for (const design_value& v : design_values()) {
            const auto read = state.value_bytes_read.find(v.key);
            const bool file = how == taken::as_read && read != state.value_bytes_read.end();
            kept_.push_back({v, file ? read->second : bytes_of(v)});
        }
        // Flags the writer writes only when set: a file without them had them cleared.
        for (const char* key : {"lfliphi", "constrictvar", "constrictorg", "lorderhiset", "Zmode", "lhavecir", "lhavetrn"})
            always_.push_back(key);
    }
    void give_back() const {
        for (const kept& k : kept_)
            if (state_.values_read.count(k.value.key) ||
                std::find(always_.begin(), always_.end(), k.value.key) != always_.end())
                std::memcpy(k.value.address, k.bytes.data(), k.bytes.size());
    }
    // Every value as it was kept, whether the file gave it or not.
    void give_back_all() const {
        for (const kept& k : kept_) std::memcpy(k.value.address, k.bytes.data(), k.bytes.size());
    }

private:
    struct kept {
        design_value value;
        std::string bytes;
    };
    const calvera::file::design_read_state& state_;
    std::vector<kept> kept_;
    std::vector<std::string> always_;
};

// The valid flags of the distributed windows' five line blocks. The panel's update clears
// them through the main window's handlers as it writes the loaded requirements, though the
// circuits are the loaded design's: each window still open gets its flags back.
class kept_line_flags {
public:
    explicit kept_line_flags(const TMain& m) {
        for (const TRef<TCirTline>& w : m.CirTlineWindows)
            if (TCirTline* t = w.get()) kept_.push_back({w, flags_of(*t)});
    }
    void give_back() const {
        for (const auto& [window, flags] : kept_)
            if (TCirTline* t = window.get()) {
                const std::array<transline*, 5> blocks = blocks_of(*t);
                for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i]->val = flags[i];
            }
    }

private:
    using flags = std::array<decltype(transline::val), 5>;
    static std::array<transline*, 5> blocks_of(TCirTline& t) {
        return {&t.trn_bas(), &t.trn(), &t.trnb(), &t.trn_def(), &t.trn_defb()};
    }
    static flags flags_of(TCirTline& t) {
        flags f{};
        const std::array<transline*, 5> blocks = blocks_of(t);
        for (std::size_t i = 0; i < blocks.size(); ++i) f[i] = blocks[i]->val;
        return f;
    }
    std::vector<std::pair<TRef<TCirTline>, flags>> kept_;
};

// Every value the line set, with the values at its address (two keys name some of them).
void main_sink::value_read(std::string_view key) {
    const std::vector<design_value>& table = design_values();
    for (const design_value& v : table) {
        if (v.key != key) continue;
        for (const design_value& same : table)
            if (same.address == v.address) state_.value_bytes_read[same.key] = bytes_of(same);
    }
}

// The lumped record kinds of the staged circuits (kind * 9 + slot): the base, working and
// restore circuits, and their balanced forms.
constexpr int base_kind = 1, working_kind = 2, restore_kind = 3, balanced_kind = 4, restore_balanced_kind = 5,
              split_kind = 6, restore_split_kind = 7;

// An earlier writer's lumped ladders, which may have lost second tanks (see
// file/earlier_second_tanks.h): the design is synthesised again from the entries just read and
// every stored ladder with a compound element is held to that run's ladders. A matched ladder
// gets its second tanks back, its balanced forms made again from it; a slot with a ladder that
// may have lost one and cannot be completed is not reopened (its circuits are left out). Returns
// the captions of the slots left out.
std::vector<std::string> complete_earlier_ladders(TMain& main, calvera::file::design_read_state& read) {
    using calvera::file::second_tank_check;
    std::map<int, circuit>& staged = read.circuit_windows.circuits;
    const auto staged_at = [&staged](int kind, int slot) -> circuit* {
        const auto it = staged.find(kind * calvera::file::window_record_slots + slot);
        return it == staged.end() || it->second.nele <= 0 ? nullptr : &it->second;
    };
    bool at_risk = false;
    for (int slot = 1; slot < calvera::file::window_record_slots; ++slot)
        for (int kind = base_kind; kind <= restore_split_kind; ++kind)
            if (const circuit* c = staged_at(kind, slot))
                at_risk = at_risk || (calvera::file::has_compound(*c) && !calvera::file::has_second_tank(*c));
    if (!at_risk) return {};
    std::vector<circuit> rebuilt;
    {
        const kept_design_values kept(read, kept_design_values::taken::as_now);
        // The run is the command's as a user starts it on the design just read.
        byte_guard loading(design_loading, std::uint8_t{0});
        byte_guard busy(design_busy, std::uint8_t{0});
        rebuilt = rebuilt_passive_ladders(main);
        kept.give_back_all();
    }
    std::vector<std::string> left_out;
    for (int slot = 1; slot < calvera::file::window_record_slots; ++slot) {
        bool completed = false, unconfirmed = false;
        for (int kind : {base_kind, working_kind, restore_kind}) {
            circuit* c = staged_at(kind, slot);
            if (c == nullptr) continue;
            const second_tank_check verdict = calvera::file::complete_second_tanks(*c, rebuilt, !rebuilt.empty());
            completed = completed || verdict == second_tank_check::completed;
            unconfirmed = unconfirmed || verdict == second_tank_check::unconfirmed;
        }
        if (unconfirmed) {
            for (int kind = base_kind; kind <= restore_split_kind; ++kind)
                staged.erase(kind * calvera::file::window_record_slots + slot);
            const auto at = static_cast<std::size_t>(slot);
            if (read.circuit_windows.show_circuit[at]) {
                const std::string& caption = read.circuit_windows.lumped_captions[at];
                left_out.push_back(caption.empty() ? "Lumped Filter " + std::to_string(slot) : caption);
            }
            read.circuit_windows.show_circuit[at] = false;
            continue;
        }
        if (!completed) continue;
        // The balanced forms follow the completed ladders, as a run lays them out.
        for (auto [plain, balanced, split] : {std::tuple{working_kind, balanced_kind, split_kind},
                                                std::tuple{restore_kind, restore_balanced_kind, restore_split_kind}}) {
            const circuit* c = staged_at(plain, slot);
            circuit* b = staged_at(balanced, slot);
            circuit* b2 = staged_at(split, slot);
            if (c == nullptr) continue;
            if (b != nullptr) *b = circuit::prepare_display_copy(*c);
            if (b2 != nullptr) *b2 = circuit::prepare_split_copy(*c, b != nullptr ? *b : circuit::prepare_display_copy(*c));
        }
    }
    return left_out;
}

// The reopened lumped ladders of delay-type designs fitted to a typed edge attenuation are
// measured at their design's pass-band edge: an earlier writer kept those designs' own 3 dB
// ladders under the typed level, and the record does not tell them apart. A ladder that departs
// keeps its values and its window says what it has (`delay_type_edge_level`).
void note_reopened_edge_levels(const calvera::file::design_read_state& read) {
    std::vector<circuit_windows::reopened_edge_note>& notes = circuit_windows::reopened_edge_notes();
    for (circuit_windows::reopened_edge_note& n : notes) n = {};
    const std::map<int, circuit>& staged = read.circuit_windows.circuits;
    for (int slot = 0; slot < calvera::file::window_record_slots && slot < static_cast<int>(notes.size()); ++slot) {
        const auto it = staged.find(working_kind * calvera::file::window_record_slots + slot);
        if (it == staged.end() || it->second.nele <= 0) continue;
        const std::string line = typed_edge_statement(delay_type_edge_level(it->second));
        if (!line.empty()) notes[static_cast<std::size_t>(slot)] = {it->second, line};
    }
}

// The reopened lumped ladders are held to their design by the synthesis's own closing check: the
// design as read is synthesised again (without windows, silently), and each working ladder of
// the file, analysed as that check analyses one, must give the response the check holds the new
// ladders to. A value may have been changed by hand, a line lost: a ladder that misses keeps its
// values, opens, and its window says by how much it departs from its design while it shows it
// unedited (a ladder with an edge note already says what it has). Designs the check holds to
// no single reference are left alone: channels of a multiplexer, termination tables, the
// multi-band classes, and a run that makes no ladder or checks none.
void note_reopened_misfits(TMain& main, const calvera::file::design_read_state& read) {
    std::vector<circuit_windows::reopened_edge_note>& notes = circuit_windows::reopened_edge_notes();
    const std::map<int, circuit>& staged = read.circuit_windows.circuits;
    std::vector<std::pair<int, const circuit*>> ladders;
    for (int slot = 1; slot < calvera::file::window_record_slots && slot < static_cast<int>(notes.size()); ++slot) {
        const auto it = staged.find(working_kind * calvera::file::window_record_slots + slot);
        if (it == staged.end() || it->second.nele <= 0 || !notes[static_cast<std::size_t>(slot)].line.empty()) continue;
        const circuit& c = it->second;
        if (c.param.diplex || c.param.diplex2 || c.param.diplexN || c.param.lopasN || c.param.hipasN ||
            c.param.bpassN || c.param.bstopN || c.ntabzs >= 0 || c.ntabzl >= 0)
            continue;
        ladders.emplace_back(slot, &c);
    }
    if (ladders.empty()) return;
    const kept_design_values kept(read, kept_design_values::taken::as_now);
    const auto hold = [&] {
        byte_guard loading(design_loading, std::uint8_t{0});
        byte_guard busy(design_busy, std::uint8_t{0});
        if (rebuilt_passive_ladders(main).empty()) return;
        const ladder_reference* ref = last_ladder_reference();
        if (ref == nullptr) return;
        for (const auto& [slot, ladder] : ladders) {
            const long double misfit = closing_check_misfit(*ladder, *ref);
            if (misfit <= ladder_check_bound(ref->order)) continue;
            std::string line = "WARNING: Circuit Response Is Not Its Design's";
            if (std::isfinite(misfit))
                line += ": Off by " + value_to_label_text(20 * std::log10(1 + misfit), 3) + " dB";
            notes[static_cast<std::size_t>(slot)] = {*ladder, line};
        }
    };
    hold();
    kept.give_back_all();
}

// An impulse or step invariant G(z) of a high pass or band stop folds back over the whole band;
// an earlier program saved such designs. Their G(z) is not the design's result: it is dropped
// (and its window not reopened) with the notice a design gets today. True when one was dropped.
bool drop_folded_discrete_result() {
    const bool folded = (gz.val && folding_invariant_form(gz.param)) || (gzlcl.val && folding_invariant_form(gzlcl.param));
    if (!folded) return false;
    gz.val = 0;
    gzlcl.val = 0;
    return true;
}

// The switched-capacitor windows (codes 10 to 12) of such a design are circuits of that G(z):
// each whose own design block names an invariant form of a class that folds, or whose file's
// G(z) was dropped as folded, is not reopened either. True when one was left out.
bool drop_folded_switched_cap_windows(calvera::file::design_read_state& read, bool gz_folded) {
    bool dropped = false;
    calvera::file::window_records& r = read.circuit_windows;
    for (auto it = r.active_circuits.begin(); it != r.active_circuits.end();) {
        const int slot = it->first;
        const std::shared_ptr<Actcir>& c = it->second[0];
        const bool switched = slot >= 10 && slot <= 12;
        if (switched && (gz_folded || (c && folding_invariant_form(c->param)))) {
            if (slot < static_cast<int>(r.active_loaded.size())) {
                dropped = dropped || r.active_loaded[static_cast<std::size_t>(slot)];
                r.active_loaded[static_cast<std::size_t>(slot)] = false;
            }
            it = r.active_circuits.erase(it);
            continue;
        }
        ++it;
    }
    return dropped;
}

// The notice of the slots left out.
void tell_left_out(const std::vector<std::string>& left_out) {
    if (left_out.empty()) return;
    std::string names;
    for (const std::string& n : left_out) names += (names.empty() ? "" : ", ") + n;
    show_notice("Notice", names + (left_out.size() == 1 ? " Was" : " Were") +
                              " Not Opened: This File Keeps No Second Tanks and Its Ladder Is Not the Design's",
                "Synthesize the Filter Again to Get the Whole Ladder");
}

// A radio group's item moved to where today's list has it; an item beyond the list stays.
void move_item(TRadioGroup* group, int (*upgraded)(int)) {
    const int item = upgraded(group->ItemIndex());
    if (item != group->ItemIndex() && item < group->Items()->Count()) group->SetItemIndex(item);
}

// The item of the class list for the six-item class k, in the list as it stands; -1 none.
int class_list_item(TRadioGroup* list, int k) {
    return list->Items()->Count() == 4 ? calvera::file::four_item_class(k) : k;
}

}  // namespace

std::optional<std::string> calvera::ui::read_design_bytes(const std::string& path) {
    return calvera::file::file_bytes(path);
}

std::string calvera::ui::unreadable_file_reason(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "The file does not exist";
    if (fs::is_directory(status)) return "It is a folder, not a file";
    if (!fs::is_regular_file(status)) return "It is not a regular file";
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > calvera::file::longest_file) return "The file is larger than 64 MiB: no design is that large";
    return "The file cannot be read";
}

void calvera::ui::show_read_error(const TMain& main, const std::string& path) {
    if (main.design_read_refusal.empty()) {
        show_notice("File Read Error", path);
    } else {
        show_notice("File Read Error", path, main.design_read_refusal);
    }
}

// The preparation: every window closed and the window brought to a fresh design whose controls
// hold what the writer leaves out.
void TMain::prepare_design_reading() {
    if (ErrorMemo->Visible()) ShowErrorStrip(false);
    layout_updating = controls_updating = 1;
    {
        byte_guard free(design_busy, std::uint8_t{0});
        ResetDesign();
    }
    // The options page closes as its "Save and Close" closes it; the reopen stage asks whether
    // its options box was showing.
    if (OptionsPage && OptionsPage->Visible()) {
        options_page_was_open_ = OptionsPage->OptionsBox->Visible();
        OptionsPage->CloseFormClick(OptionsPage.get());
    }
    CloseResultWindows();
    load_startup_settings(true);
    controls_updating = 1;
    layout_updating = 1;
    auto_update = 0;
    auto_freq_scale = 0;
    {
        byte_guard free(design_busy, std::uint8_t{0});
        ResetDesign();
    }
    design_busy = 1;

    CusNum->Lines()->Clear();
    CusDen->Lines()->Clear();
    for (auto [edit, value] : {std::pair{Lqdef, "Inf"}, {Cqdef, "Inf"}, {Lrsdef, "0"}, {Crsdef, "0"}, {Lrpdef, "Inf"},
                               {Crpdef, "Inf"}, {LXdef, "0"}, {CXdef, "0"}, {ETcq, "Inf"}, {ETlq, "Inf"},
                               {ETcs, "0"}, {ETls, "0"}, {ETcp, "Inf"}, {ETlp, "Inf"}, {ETcXr, "0"}, {ETlXr, "0"}})
        edit->SetText(value);

    // The start-up settings load above put the circuit tables back; with the result windows
    // closed and the edits set with their handlers held off, nothing since writes a circuit
    // record.
    reset_design_data(circuit_tables::just_put_back);
    calvera::file::start_transfer_records();
    zeros = polyl();
    zerosraw = polyl();
    zeross = polyl();
    implementation = implementation_flags{};
    lfrinv = lfrinvp = false;
    stopdb = stopdbhi = 60.0;
    rgvalue = rlvalue = -2.0;
    TRg = TRl = -2.0L;
    Rdata.or = -1;
    Rdata.val = 0;
    Rdata.param.tn = 0.1;
    Interp->SetItemIndex(1);
    setatten = setfreq = 0.0;
    lgsplaneup = 0;
    lhavecir = lhavetrn = 0;
    // The values the writer writes only when they are set start cleared.
    lfliphi = constrictvar = constrictorg = lorderhiset = Zmode = 0;
    norderhi = 0;
    ntpass = 0;
    tnsav = 0;
    std::fill(std::begin(ntcpassN), std::end(ntcpassN), 0.0L);
    std::fill(std::begin(ntcstopN), std::end(ntcstopN), 0.0L);
    std::fill(std::begin(iseq), std::end(iseq), 0);

    if (AddZeros) {
        for (int k = 1; k <= TAddZeros::box_count; ++k) {
            if (AddZeros->Zero[k]) AddZeros->Zero[k]->SetText("");
            if (AddZeros->Seq[k]) AddZeros->Seq[k]->SetText("");
        }
        AddZeros->AutoSequence->SetChecked(true);
        AddZeros->ZeroFormat->SetItemIndex(0);
        AddZeros->TotalOrder = AddZeros->OrderSpread = 0;
        std::fill(std::begin(AddZeros->SpinPos), std::end(AddZeros->SpinPos), 0);
        if (AddZeros->Visible()) AddZeros->Close();
    }

    Tcaps->SetChecked(true);
    for (int r = 1; r < MagGrid->RowCount(); ++r)
        for (int c = 0; c < std::min(2, MagGrid->ColCount()); ++c) MagGrid->SetCells(c, r, "");
    for (TStringGrid* grid : {ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL})
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
    EvenPass->SetChecked(true);
    EvenStop->SetChecked(true);

    // The termination box: hidden, with its usual choices.
    for (TControl* c : std::initializer_list<TControl*>{
             Zbox, ZgridCirRS, ZgridCirRL, ZgridTrnRS, ZgridTrnRL, ZdefCirRS, ZdefCirRL, ZdefTrnRS, ZdefTrnRL,
             XdefCirRS, XdefCirRL, XdefTrnRS, XdefTrnRL, ETRgz, ETRlz, GenResistorz, LoadResistorz,
             ZCirRScomp, ZCirRLcomp, ZTrnRScomp, ZTrnRLcomp, ZorCirRS, ZorCirRL, ZorTrnRS, ZorTrnRL, Zorder})
        c->SetVisible(false);
    for (TRadioGroup* g : {ZdefCirRS, ZdefCirRL, ZdefTrnRS, ZdefTrnRL}) g->SetItemIndex(1);
    for (TRadioGroup* g : {XdefCirRS, XdefCirRL, XdefTrnRS, XdefTrnRL}) g->SetItemIndex(0);
    for (TCheckBox* b : {ZCirRScomp, ZCirRLcomp, ZTrnRScomp, ZTrnRLcomp}) b->SetChecked(false);
    ZtuneCir->SetChecked(true);
    ZtuneTrn->SetChecked(true);
    for (TControl* e : std::initializer_list<TControl*>{ZorCirRS, ZorCirRL, ZorTrnRS, ZorTrnRL}) e->SetText("0");

    for (TCheckBox* b : {RootRaise, DataTrans, DataTrans2, DataTrans3}) b->SetChecked(false);
    Equw->SetChecked(true);
    Equdb->SetText("3.010");
    ETVo_Select->SetItemIndex(-1);
    ETVo_Select->SetText("1");
    controls_updating = 1;
}

// What the reading applies after the loop, until the stages that restore the computed results
// and reopen the windows exist: the kept values, the class and stop-band choices the refresh's
// lists need, and what start-up does (design values from the controls, one refresh, reset).
void TMain::finish_design_reading(const calvera::file::design_read_state& state) {
    using calvera::file::design_upgrade;
    using calvera::file::upgrade_applies;
    const calvera::file::file_age age{state.file_version, state.file_minor, state.has_product_header};
    // The implementation code as saved: the refresh derives it again for active and
    // switched-capacitor designs, other designs keep the file's (not the previous design's).
    active_impl_code = state.circuit_windows.active_code;
    // Items that newer versions inserted into the type lists.
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        if (upgrade_applies(design_upgrade::filter_type_items, age))
            move_item(FilType, calvera::file::upgraded_filter_type_item);
        if (upgrade_applies(design_upgrade::fir_type_items, age)) move_item(FIRType, calvera::file::upgraded_fir_type);
        if (upgrade_applies(design_upgrade::digital_items, age))
            move_item(Digital, calvera::file::upgraded_digital_item);
        // Files up to version 7 gave the implementation by the item alone (0 lumped, 1 digital).
        if (state.file_version <= 7 && !implementation.digital && !implementation.passive && !implementation.active &&
            !implementation.switchcap && !implementation.transline) {
            const int item = FilImp->ItemIndex();
            const char* name = item == 1 ? "Digital" : item == 0 ? "Lumped" : nullptr;
            const int found = name ? FilImp->Items()->IndexOf(name) : -1;
            if (found >= 0) FilImp->SetItemIndex(found);
        }
    }
    // Older files without the sequenced list take it from the zeros.
    if (!state.zerossor_seen && zeros.or > 0) zeross = zeros;
    // Lengths written in another unit than the window shows.
    const int unit = std::clamp<int>(ETunits, 0, 3);
    if (state.units_seen && state.saved_units != unit && state.saved_units >= 0 && state.saved_units <= 3) {
        static const char* const zero_texts[] = {"0 um", "0 Ft", "0 In", "0 mil"};
        for (const char* name : length_edit_names) {
            auto* edit = dynamic_cast<TControl*>(FindComponent(name));
            if (!edit) continue;
            // A zero extension shows the unit's own zero, as the options page writes it.
            if (std::string_view(name) == "HairExt" && parse_value(edit->Text()) == 0) {
                edit->SetText(zero_texts[unit]);
            } else {
                convert_control_length_units(edit, state.saved_units, unit);
            }
        }
    }
    ETVo_Select2->SetItemIndex(ETVo_Select->ItemIndex());

    const kept_design_values kept(state, kept_design_values::taken::as_read);
    // The user's time data: the data panel says how many points the design holds and whether
    // data mode is on, as the file left it.
    if (Rdata.or > 0) {
        Datatxt->SetCaption(std::to_string(Rdata.or + 1) + " User Data Points");
        EnableData->SetEnabled(true);
        DisableData->SetEnabled(true);
        Datatxt3->SetCaption(Rdata.val ? "ON" : "OFF");
        Datatxt2->Show();
        Datatxt3->SetVisible(Datatxt2->Visible());
    }
    controls_updating = 0;
    layout_updating = 0;
    RefreshControls();
    // The class as the file gave it, in the list as the refresh left it (four items without the
    // diplexers, six with them).
    const int loaded_class = calvera::file::loaded_class_item(state.filter_class_code, state.filter_class_index,
                                                              state.filter_class_count, age);
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        const int item = class_list_item(HiLoPass, loaded_class);
        if (item >= 0 && item < HiLoPass->Items()->Count()) HiLoPass->SetItemIndex(item);
    }
    RefreshControls();
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        if (state.saved_stopband_index >= 0 && state.saved_stopband_index < StopBand->Items()->Count())
            StopBand->SetItemIndex(state.saved_stopband_index);
    }
    DeriveDesignGlobals();
    logdef = static_cast<std::uint8_t>(Logdef->Checked());
    // The ripple edit holds the ripple in the definition the file was saved with (attenuation, or
    // return loss when its "lpasslossin" is set): the design takes the attenuation, and the edit
    // shows the ripple in the program's own definition.
    {
        const long double r = -std::fabs(parse_value(Ripple->Text()));
        const long double w = calvera::file::ripple_in_other_definition(r);
        dbrip = state.saved_passloss_flag ? w : r;
        if ((lpasslossin != 0) != state.saved_passloss_flag) {
            byte_guard updating(controls_updating, std::uint8_t{1});
            Ripple->SetText(calvera::file::four_digit_text(std::fabs(w)));
        }
    }
    RefreshControls();
    if (state.saved_norderhi >= 0) norderhi = state.saved_norderhi;
    {
        byte_guard free(design_busy, std::uint8_t{0});
        ResetDesign();
    }
    // The refresh settles the lists that follow the class flags one pass later.
    RefreshControls();
    // The distributed topology by its name, in the list as the refresh left it; a hidden list
    // keeps its items, and the saved one is selected there by its text.
    if (state.topology_text_seen) {
        byte_guard updating(controls_updating, std::uint8_t{1});
        if (!state.saved_topology_text.empty()) SelectDistributedTopology(state.saved_topology_text);
        // A list saved hidden has no text: its saved place is taken instead.
        int i = ETDistribTop->Items()->IndexOf(state.saved_topology_text);
        if (state.saved_topology_text.empty() && state.saved_topology_index < ETDistribTop->Items()->Count())
            i = state.saved_topology_index;
        if (i >= -1 && ETDistribTop->ItemIndex() != i) ETDistribTop->SetItemIndex(i);
    }
    // The page's options follow the file's topology: the refreshes above showed those of the
    // list's first one, and a box counts as ticked only while it is shown, so a synthesis on
    // the page as they left it would read other options than the saved design's.
    RefreshControls();
    kept.give_back();
    // The zeros dialog shows the loaded zeros in the boxes the file left empty, and their
    // sequence numbers.
    if (AddZeros) {
        const polyl& shown = AddZeros->ZeroFormat->ItemIndex() != 0 ? zerosraw : zeros;
        const int n = std::min(zeros.or, TAddZeros::box_count);
        for (int i = 1; i <= TAddZeros::box_count; ++i) {
            if (i <= n && AddZeros->Zero[i] && AddZeros->Zero[i]->Text().empty())
                AddZeros->Zero[i]->SetText(calvera::file::loaded_zero_text(shown.co[i], shown.co[i + 50]));
            if (AddZeros->Seq[i]) AddZeros->Seq[i]->SetText(std::to_string(iseq[i]));
        }
        update_zero_kind_labels();
    }
    // A load of 0, or one the rules count as open, is the open load: 1e15 times the source. An
    // earlier file's "inf" load, lumped or distributed, opens as that open load.
    rlvalue = static_cast<double>(calvera::loads::open_load(rgvalue, rlvalue));
    TRl = calvera::loads::open_load(TRg, TRl);
    // A switched-capacitor design samples at its clock.
    if (implementation.switchcap)
        sample_interval = static_cast<double>(1.0L / std::max(1e-50L, parse_value(Srate->Text())));
}

bool TMain::read_filter_file(std::string_view bytes) {
    // A file that cannot be read whole changes nothing: it is read first into a reading of its
    // own, judged against the controls as they are, and the current design is replaced only
    // when all of it reads.
    design_read_refusal.clear();
    {
        calvera::file::component_sizes sizes(this, MainBasic, AddZeros);
        if (const std::optional<calvera::file::design_refusal> refusal = calvera::file::check_design_file(bytes, sizes)) {
            design_read_refusal = calvera::file::refusal_text(*refusal);
            return false;
        }
    }
    // Every byte the reading raises ends as it was, on every way out.
    byte_guard loading(design_loading, std::uint8_t{1});
    byte_guard updating(controls_updating);
    byte_guard layout(layout_updating);
    byte_guard busy(design_busy);
    byte_guard painting(painting_suspended);
    byte_guard automatic(auto_update);
    byte_guard automatic_limits(auto_freq_scale);
    has_design_file = false;

    options_page_was_open_ = false;
    prepare_design_reading();

    calvera::file::design_read_state state;
    main_sink sink(*this, state);
    state.options_page_was_open = options_page_was_open_;
    state.panel_unit = std::clamp<int>(ETunits, 0, 3);
    calvera::file::read_design_text(bytes, sink, state);
    calvera::file::validate_design_counts();
    last_read_state = std::make_shared<calvera::file::design_read_state>(state);

    // The kept options are back before the closing steps, as after start-up.
    auto_update = automatic.saved();
    auto_freq_scale = automatic_limits.saved();
    finish_design_reading(state);
    // Lumped ladders of an earlier writer are held to the design before any window shows them.
    std::vector<std::string> left_out;
    if (!calvera::file::keeps_second_tanks(bytes)) {
        left_out = complete_earlier_ladders(*this, state);
        last_read_state = std::make_shared<calvera::file::design_read_state>(state);
    }
    note_reopened_edge_levels(*last_read_state);
    note_reopened_misfits(*this, *last_read_state);
    // The closing steps clear the computed results; the file's are the design's.
    calvera::file::reapply_transfer_records(bytes);
    const bool folded_gz = drop_folded_discrete_result();
    bool folded = folded_gz;
    {
        calvera::file::design_read_state read = *last_read_state;
        if (folded_gz) read.windows.gzfunc_shown = false;
        if (drop_folded_switched_cap_windows(read, folded_gz)) folded = true;
        if (folded) last_read_state = std::make_shared<calvera::file::design_read_state>(read);
    }
    // The windows the design was saved with, at their places.
    calvera::ui::reopen_saved_windows(*this, *last_read_state);
    if (last_read_state->basic_panel_flag) {
        // A design saved from the design panel reopens in it; its windows paint as a loaded
        // design's. The panel's update writes its requirements through the main window's
        // handlers, which clear the computed results and derive the design values again: the
        // loaded ones are the design's.
        const kept_design_values kept(*last_read_state, kept_design_values::taken::as_now);
        const kept_line_flags lines(*this);
        {
            byte_guard loaded(design_loading, std::uint8_t{0});
            calvera::ui::restore_vanter_panel(*this, *last_read_state);
        }
        kept.give_back_all();
        lines.give_back();
        calvera::file::reapply_transfer_records(bytes);
        drop_folded_discrete_result();
    }
    if (folded) show_folding_invariant_notice();
    tell_left_out(left_out);
    return true;
}

bool TMain::read_design_file(const std::string& path) {
    const std::optional<std::string> bytes = calvera::ui::read_design_bytes(path);
    if (!bytes) {
        design_read_refusal = calvera::ui::unreadable_file_reason(path);
        return false;
    }
    return read_filter_file(*bytes);
}

void TMain::OpenMClick(TObject* /*Sender*/) {
    if (startup_pending) return;
    byte_guard busy(design_busy, std::uint8_t{1});
    if (!OpenDial->Execute()) return;
    const std::string path = OpenDial->FileName();
    bool read = false;
    try {
        read = read_design_file(path);
    } catch (...) {
        read = false;
    }
    if (!read) {
        calvera::ui::show_read_error(*this, path);
        return;
    }
    has_design_file = true;
    design_file_path = path;
    const std::string folder = calvera::platform::text_before_last_separator(path);
    // A folder memory that cannot be written is only a convenience lost.
    calvera::platform::write_file_atomically(calvera::platform::join(current_settings_folder(), "cirdirectory.ini"),
                                            folder);
    OpenDial->SetInitialDir(folder);
    SaveDial->SetInitialDir(folder);
    AddRecentFile(path);
}

void calvera::ui::install_design_file_reader() {
    set_design_file_reader([](const std::string& path) {
        if (!Main) return false;
        try {
            return Main->read_design_file(path);
        } catch (...) {
            return false;
        }
    });
}
