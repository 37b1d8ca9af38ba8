#pragma once
// The text a writer puts into an open stream: `write` gets a memory stream and must close it
// (as the impedance-file writers do) and report success.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

template <class Write>
std::string written_text(Write write)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(write(f));  // closes f
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
