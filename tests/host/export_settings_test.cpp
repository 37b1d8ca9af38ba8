// The export settings record: the Advanced Topology choice starts off and is copied with the
// record, and the schematic name is kept within its field at a UTF-8 character boundary.
#include <gtest/gtest.h>

#include <string>

#include "circuit/orvex_discretes.h"

namespace {

TEST(ExportSettings, AdvancedTopologyStartsOffAndIsCopied) {
    orvex_discretes o;
    EXPECT_EQ(o.TavikAdvanced, 0);
    o.TavikAdvanced = 1;
    const orvex_discretes copy = o;
    EXPECT_EQ(copy.TavikAdvanced, 1);
    EXPECT_EQ(copy, o);
}

TEST(ExportSettings, SchematicNameKeepsWithinItsField) {
    const std::string e_acute = "\xC3\xA9";  // two bytes
    const struct {
        const char* name;
        std::string in, stored;
    } cases[] = {
        {"empty", "", ""},
        {"plain", "Low Pass 1", "Low Pass 1"},
        {"exactly 199", std::string(199, 'a'), std::string(199, 'a')},
        {"too long", std::string(300, 'a'), std::string(199, 'a')},
        {"cut inside a character", std::string(198, 'a') + e_acute + "b", std::string(198, 'a')},
        {"character ends at 199", std::string(197, 'a') + e_acute + "b", std::string(197, 'a') + e_acute},
    };
    for (const auto& c : cases) {
        orvex_discretes o;
        o.schematic_name[199] = 'x';  // the last byte is always cleared
        set_schematic_name(o, c.in);
        EXPECT_EQ(std::string(o.schematic_name), c.stored) << c.name;
        EXPECT_EQ(o.schematic_name[199], '\0') << c.name;
        EXPECT_EQ(schematic_name_text(o), c.stored.empty() ? "Pellarin Filter" : c.stored) << c.name;
    }
    // A shorter name clears what a longer one left.
    orvex_discretes o;
    set_schematic_name(o, std::string(50, 'z'));
    set_schematic_name(o, "ab");
    EXPECT_EQ(o.schematic_name[2], '\0');
    EXPECT_EQ(o.schematic_name[49], '\0');
}

}  // namespace
