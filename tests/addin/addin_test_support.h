#pragma once
// Helpers for the launcher's tests: a scratch folder with executable files in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/host_test_support.h"

namespace calvera::addin::testing {

using host::testing::scratch_folder;

// Creates the file `path` (and its folders) as an executable shell script; returns the path.
inline std::string make_executable(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

}  // namespace calvera::addin::testing
