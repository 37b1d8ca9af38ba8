// Shared by the tests of the line page: what the page shows, and how two lines the distributed
// synthesis laid out differ, both in a form that reads well in a failure.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>

#include "circuit/lines/records.h"
#include "platform/controls_std.h"
#include "ui/main_window/main_window.h"

// What the line page shows: every control of its tabs, whether it is shown, and the state of
// each box and the text of each list.
inline std::map<std::string, std::string> line_page_shown() {
    std::map<std::string, std::string> out;
    const std::function<void(const TControl&)> walk = [&](const TControl& c) {
        std::string s = c.Visible() ? "shown" : "hidden";
        if (auto* b = dynamic_cast<const TCheckBox*>(&c))
            s += std::string(b->Checked() ? " ticked " : " clear ") + b->Caption();
        if (auto* b = dynamic_cast<const TComboBox*>(&c)) s += " " + std::to_string(b->ItemIndex()) + " " + b->Text();
        if (!c.Name().empty()) out[c.Name()] = s;
        if (auto* w = dynamic_cast<const TWinControl*>(&c))
            for (int i = 0; i < w->ControlCount(); ++i)
                if (const TControl* child = w->Controls(i)) walk(*child);
    };
    walk(*Main->Trans_Tabs);
    return out;
}

// The controls whose state differs between `was` and `now`, for a readable failure.
inline std::string page_difference(const std::map<std::string, std::string>& was,
                                   const std::map<std::string, std::string>& now) {
    std::string out;
    for (const auto& [name, state] : was) {
        const auto it = now.find(name);
        const std::string after = it == now.end() ? "<none>" : it->second;
        if (after != state) out += name + ": '" + state + "' was, '" + after + "' now\n";
    }
    for (const auto& [name, state] : now)
        if (!was.count(name)) out += name + ": '" + state + "' only now\n";
    return out;
}

// The first difference between two lines as the synthesis laid them out: the chain's shape
// (positions, coupled pairs, stubs present) exactly, dimensions and impedances within 1e-9 of
// their size; empty when they are the same.
inline std::string line_difference(const transline& a, const transline& b) {
    const auto near = [](long double x, long double y) {
        return std::fabs(x - y) <= 1e-9L * std::max(std::fabs(x), std::fabs(y));
    };
    if (a.Ns != b.Ns) return "positions " + std::to_string(a.Ns) + " / " + std::to_string(b.Ns);
    if (a.topology_kind != b.topology_kind) return "topology kind";
    // The page's options as the run took them.
    const param &o = a.param, &q = b.param;
    for (auto [name, x, y] : std::initializer_list<std::tuple<const char*, int, int>>{
             {"equal widths", o.Tequal, q.Tequal}, {"wide band", o.TWide, q.TWide}, {"pinned", o.TPinned, q.TPinned},
             {"tapped", o.TTapped, q.TTapped}, {"via ends", o.TViaEnds, q.TViaEnds}, {"tuning", o.hairtune, q.hairtune},
             {"topology", o.TDistTop, q.TDistTop}, {"stepped", o.Tcap, q.Tcap}, {"stubs", o.Tstub, q.Tstub},
             {"coupled", o.Tcoup, q.Tcoup}, {"shape", o.Tshape, q.Tshape}})
        if (x != y) return std::string("option ") + name + " " + std::to_string(x) + " / " + std::to_string(y);
    for (int p = 0; p <= a.Ns + 1; ++p) {
        const tseg &x = a.seg[p], &y = b.seg[p];
        const std::string at = " at " + std::to_string(p);
        if (x.iport != y.iport) return "coupling" + at;
        if (!near(x.So, y.So) || !near(x.segWid, y.segWid) || !near(x.segGap, y.segGap)) return "segment size" + at;
        if (!near(x.Zo, y.Zo) || !near(x.Ze, y.Ze)) return "segment impedance" + at;
        for (int r = 1; r < transline::stub_rows; ++r) {
            const tstub &s = a.stub[r][p], &t = b.stub[r][p];
            const std::string here = at + " row " + std::to_string(r);
            if (s.stubval != t.stubval || s.stubori != t.stubori || s.stublshort != t.stublshort) return "stub" + here;
            if (!s.stubval) continue;
            if (!near(s.stubSo, t.stubSo) || !near(s.stubWid, t.stubWid) || !near(s.stubZo, t.stubZo))
                return "stub size" + here;
        }
    }
    return {};
}
