// A regression pin of the loop-biquad stage writer: the host calls it makes for a table of
// stages (the three kinds, alone and in both leap-frog chains, every leap-frog role, the
// neighbours that change the layout, the part sets that take each rule's branches) are hashed
// per group and compared with the table stage_writer_pin.inc, recorded from the writer as it
// stood when the table was made. The table proves no geometry; it holds the writer's bytes
// still while its code is reshaped. After a deliberate change of the drawing, print a new
// table with --gtest_also_run_disabled_tests --gtest_filter='*PrintPinTable' and say why in
// the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "active/records.h"
#include "host/active_stage_writers.h"
#include "host/recording_host.h"
#include "host_test_support.h"

namespace calvera::host {
namespace {

struct pin_row {
    const char* group;
    std::size_t calls;
    std::uint64_t hash;
};

const pin_row pinned[] = {
#include "stage_writer_pin.inc"
};

std::uint64_t fnv1a(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (const unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// The part sets: each one takes another branch of the rules.
enum class parts { every, resistors, capacitors, no_front, lossy, lines, no_r3, count };

void fill(astage& s, parts set, int variant) {
    const int n = astage::elements;
    for (int i = 1; i < n; ++i) {
        const bool r = set != parts::capacitors && !(set == parts::no_front && (i == 1 || i == 9)) &&
                       !(set == parts::no_r3 && i == 3);
        const bool c = set != parts::resistors && (set != parts::no_front || i % 2 == 0) &&
                       !(set == parts::capacitors && i % 3 == 0);
        s.Rpres[i] = r;
        s.R[i] = r ? 1e3L * (i + 1) : 0;
        s.Cpres[i] = c;
        s.C[i] = c ? 1e-9L * (i + 2) : 0;
        if (set == parts::lossy) {
            s.Rp[i] = i % 2 == 1 ? 1e6L * i : 0;
            s.Rs[i] = i % 4 == 3 ? 10.0L * i : 0;
            s.Rq[i] = i % 5 == 0 ? 5e5L : 0;
        }
        if (set == parts::lines) s.Crnew[i] = i % 2 == 0 ? 1e-12L * i : 0;
    }
    if (set == parts::lines) s.lCrstage = 1;
    s.pos = variant % 3;
    s.pos2 = variant % 2;
    s.Wo = 2 * 3.14159265358979323846L * 1000;
    s.rcon1 = 1e4L;
}

// Neighbour layouts around the drawn stage k of a chain of three stages (the last one has no
// next stage in the chain).
enum class neighbours { first, after_role3, before_role3, before_role0_am, last, count };

struct group {
    int type, chain, role;
    neighbours around;
    std::string name() const {
        static const char* chains[] = {"alone", "leap", "leapb", "leap+leapb"};
        static const char* arounds[] = {"first", "after-role3", "before-role3", "before-role0-am", "last"};
        return "type " + std::to_string(type) + " " + chains[chain] + " role " + std::to_string(role) + " " +
               arounds[static_cast<int>(around)];
    }
};

std::vector<group> groups() {
    std::vector<group> out;
    for (const int type : {stage_thomas1, stage_thomas2, stage_akerberg_mossberg})
        for (int chain = 0; chain < 4; ++chain)
            for (int role = 0; role <= 3; ++role)
                for (int a = 0; a < static_cast<int>(neighbours::count); ++a)
                    out.push_back({type, chain, role, static_cast<neighbours>(a)});
    return out;
}

// The host's calls, one a line, for every part set and entry of the group, with where each
// drawing left the running position.
std::string group_log(const group& g, std::size_t& calls) {
    std::string log;
    calls = 0;
    // Every drawing starts from a new circuit: a copy of one made once, which spares the
    // allocation and construction of a hundred stages per drawing.
    static const std::unique_ptr<const Actcir> blank = std::make_unique<Actcir>();
    const auto c = std::make_unique<Actcir>();
    for (int set = 0; set < static_cast<int>(parts::count); ++set) {
        for (const std::int32_t entry : {0, 1000}) {
            for (int variant = 0; variant < 6; variant += set == 0 ? 1 : 5) {
                *c = *blank;
                c->nbiq = 3;
                c->nVout = 3;
                c->casc = 1;
                c->param.cutfr = 2 * 3.14159265358979323846 * 1000;
                c->param.sigdig = 20;
                c->leap = g.chain == 1 || g.chain == 3;
                c->leapb = g.chain == 2 || g.chain == 3;
                c->lCloss = static_cast<parts>(set) == parts::lossy;
                c->lRdist = static_cast<parts>(set) == parts::lines;
                const int k = g.around == neighbours::after_role3 ? 2 : g.around == neighbours::last ? 3 : 1;
                for (int j = 1; j <= 3; ++j) {
                    astage& s = c->stages[j];
                    s.type = g.type;
                    s.ileap = 0;
                }
                if (g.around == neighbours::after_role3) c->stages[1].ileap = 3;
                if (g.around == neighbours::before_role3) c->stages[2].ileap = 3;
                if (g.around == neighbours::before_role0_am) c->stages[2].type = stage_akerberg_mossberg;
                astage& s = c->stages[k];
                fill(s, static_cast<parts>(set), variant);
                s.ileap = g.role;

                std::int32_t x = entry, y = 0;
                const std::vector<host_call> drawn = testing::call_log(
                    [&](elements& es, wires& ws) { write_orvex_loop_biquad_stage(es, ws, s, x, y, *c, c->param, k); });
                log += "set " + std::to_string(set) + " entry " + std::to_string(entry) + " variant " +
                       std::to_string(variant) + "\n";
                for (const host_call& call : drawn) {
                    log.append(call.object).append(" ").append(call.operation).append(" ");
                    log.append(call.arguments).append("\n");
                    ++calls;
                }
                log += "end " + std::to_string(x) + " " + std::to_string(y) + "\n";
            }
        }
    }
    return log;
}

TEST(StageWriterPin, LoopBiquadCallsAreThoseRecorded) {
    const std::vector<group> all = groups();
    ASSERT_EQ(all.size(), sizeof pinned / sizeof pinned[0]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::size_t calls = 0;
        const std::string log = group_log(all[i], calls);
        EXPECT_EQ(all[i].name(), pinned[i].group);
        EXPECT_EQ(calls, pinned[i].calls) << all[i].name();
        EXPECT_EQ(fnv1a(log), pinned[i].hash) << all[i].name() << "; its calls now:\n" << log.substr(0, 20000);
    }
}

// The pin table from today's writer (not run by default).
TEST(StageWriterPin, DISABLED_PrintPinTable) {
    for (const group& g : groups()) {
        std::size_t calls = 0;
        const std::string log = group_log(g, calls);
        std::printf("    {\"%s\", %zu, 0x%016llxull},\n", g.name().c_str(), calls,
                    static_cast<unsigned long long>(fnv1a(log)));
    }
}

}  // namespace
}  // namespace calvera::host
