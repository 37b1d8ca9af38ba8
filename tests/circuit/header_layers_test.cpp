// The circuit model sits below the design state: the design state holds circuits, so no header
// of the circuit model may include one of src/design, or the two would include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(HeaderLayers, CircuitHeadersIncludeNothingOfTheDesignState)
{
    const std::filesystem::path folder =
        std::filesystem::path(CALVERA_TEST_DATA_DIR).parent_path().parent_path() / "src" / "circuit";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int headers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".h") continue;
        ++headers;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            EXPECT_EQ(line.rfind("#include \"design/", 0), std::string::npos)
                << entry.path().filename() << ": " << line;
    }
    EXPECT_GT(headers, 5);
}

}  // namespace
