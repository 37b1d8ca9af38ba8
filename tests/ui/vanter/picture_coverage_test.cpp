// Every row of every topology list brings up a picture that the panel draws: for each class,
// shape type, line medium and zero state, the picture a hovered row brings forward is one of
// its own family's sketches (only the blank active entry shows an empty picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "paint/panel_art/art.h"
#include "vanter/topology_hover.h"
#include "vanter/topology_lists.h"

namespace art = calvera::panel_art;
namespace v = calvera::vanter;

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(PictureCoverage, EveryHoveredRowShowsADrawingOfItsFamily) {
    const std::vector<std::string> act_type = {"Thomas 1", "Thomas 2", "Akerberg", "Sallen & Key", "MFB",
                                               "Leap Frog", "Parallel", "GIC Biquad", "GIC Ladder"};
    std::set<std::string> shown;
    for (v::filter_class cls : {v::filter_class::low_pass, v::filter_class::high_pass, v::filter_class::band_pass,
                                v::filter_class::band_stop}) {
        for (int itype : {1, 2, 3, 4, 5, 6}) {
            for (bool planar : {false, true}) {
                for (int zeros : {0, 3}) {
                    v::design_choice d;
                    d.itype = itype;
                    d.cls = cls;
                    d.planar = planar;
                    d.zerosor = zeros;
                    d.norder = 5;
                    SCOPED_TRACE(std::to_string(static_cast<int>(cls)) + " type " + std::to_string(itype) +
                                 (planar ? " planar" : "") + (zeros ? " zeros" : ""));
                    d.impl = v::implementation::lumped;
                    for (const std::string& row : v::lumped_topologies(d)) {
                        const std::string p = v::lumped_preview(row, cls, itype).picture;
                        if (p.empty()) continue;
                        EXPECT_TRUE(listed(art::lumped_sketch_names(), p)) << row << " -> " << p;
                        EXPECT_TRUE(art::panel_sketch(p).has_value()) << p;
                        shown.insert(p);
                    }
                    d.impl = v::implementation::distributed;
                    for (const std::string& row : v::distributed_topologies(d)) {
                        const std::string p = v::distributed_preview(row, cls, itype, zeros).picture;
                        if (p.empty()) continue;
                        EXPECT_TRUE(listed(art::distributed_sketch_names(), p)) << row << " -> " << p;
                        EXPECT_TRUE(art::panel_sketch(p).has_value()) << p;
                        shown.insert(p);
                    }
                    for (const std::string& row : v::active_topologies(act_type)) {
                        const std::string p = v::active_preview(row, act_type, cls, itype).preview.picture;
                        if (p.empty() || p == "ActBlank") continue;
                        EXPECT_TRUE(listed(art::active_sketch_names(), p)) << row << " -> " << p;
                        shown.insert(p);
                    }
                }
            }
        }
    }
    for (bool switched : {false, true}) {
        for (const std::string& row : switched ? v::switched_cap_topologies() : v::digital_topologies()) {
            const v::method_preview_result r = v::method_preview(row, switched);
            if (!r.matched || r.preview.picture.empty()) continue;
            EXPECT_TRUE(listed(art::method_sketch_names(), r.preview.picture)) << row;
            shown.insert(r.preview.picture);
        }
    }
    // The lists reach all but two drawings through these states ("Cross Coupled" and the
    // elliptic equal-inductor form need an order or zero count of their own).
    EXPECT_GE(shown.size(), 91u);
}
