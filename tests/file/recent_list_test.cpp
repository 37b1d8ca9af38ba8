// The recent-file list: reading its file, adding and removing entries, and the bytes written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/recent_list.h"

using namespace calvera::file;
using list = std::vector<std::string>;

// Each case gives the file's raw bytes and the entries expected from them. The two paths differing
// only in case both stay, and a carriage return before the newline is not part of the path.
TEST(RecentList, ReadsTheFirstEightLinesWholeAndDropsEmptyOnes) {
    struct row {
        std::string bytes;
        list expected;
    };
    // A path of 300 characters, slash included, so a reader with a line buffer of 256 bytes would
    // cut it and fail the case.
    const std::string long_path = "/" + std::string(299, 'x');
    const row cases[] = {
        {"", {}},
        {"/a.ftr", {"/a.ftr"}},
        {"/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n/10\n", {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
        {"\n\n/a.ftr\n/b.ftr\n/c.ftr", {"/a.ftr", "/b.ftr", "/c.ftr"}},
        // Eight lines are read before the empty ones go: the ninth line is not reached.
        {"\n/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n", {"/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {"/A.ftr\r\n/a.ftr\r\n", {"/A.ftr", "/a.ftr"}},
        {long_path + "\n/b.ftr", {long_path, "/b.ftr"}},
        {"/with blanks/and%percent.ftr\n", {"/with blanks/and%percent.ftr"}},
    };
    for (const row& c : cases) EXPECT_EQ(parse_recent_list(c.bytes), c.expected) << c.bytes;
}

TEST(RecentList, AddingMovesToTheHeadKeepsEightAndCaseDifferentPaths) {
    list l = {"/1", "/2", "/3", "/4", "/5"};
    add_recent_file(l, "/4");
    EXPECT_EQ(l, (list{"/4", "/1", "/2", "/3", "/5"}));
    // Adding the entry already at the head changes nothing.
    add_recent_file(l, "/4");
    EXPECT_EQ(l, (list{"/4", "/1", "/2", "/3", "/5"}));
    // "/6", "/7" and "/8" fill the list to eight; "/9" then pushes "/5" off the tail.
    for (const char* p : {"/6", "/7", "/8", "/9"}) add_recent_file(l, p);
    EXPECT_EQ(l, (list{"/9", "/8", "/7", "/6", "/4", "/1", "/2", "/3"}));
    add_recent_file(l, "/A");
    add_recent_file(l, "/a");
    EXPECT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "/a");
    EXPECT_EQ(l[1], "/A");
}

TEST(RecentList, RemovingASlotAndTheFileBytes) {
    list l = {"/1", "/2", "/3", "/4", "/5"};
    // Slots count from 0, so slot 2 is "/3".
    remove_recent_file(l, 2);
    EXPECT_EQ(l, (list{"/1", "/2", "/4", "/5"}));
    // With four entries left, 4 is one past the end and -1 is before the start: both leave the
    // list as it is.
    remove_recent_file(l, 4);
    remove_recent_file(l, -1);
    EXPECT_EQ(l.size(), 4u);
    EXPECT_EQ(recent_list_text(l), "/1\n/2\n/4\n/5");
    EXPECT_EQ(recent_list_text({}), "");
    // A newline inside a path becomes a blank, as it would otherwise read back as two entries.
    EXPECT_EQ(recent_list_text({"/a\nb"}), "/a b");
    // Write, read, write: the same bytes.
    EXPECT_EQ(recent_list_text(parse_recent_list(recent_list_text(l))), recent_list_text(l));
}

TEST(RecentList, FileNamePartIsTheTextAfterTheLastSlash) {
    EXPECT_EQ(file_name_part("/home/u/lp.ftr"), "lp.ftr");
    EXPECT_EQ(file_name_part("lp.ftr"), "lp.ftr");
    // A path ending in a slash has an empty name part.
    EXPECT_EQ(file_name_part("/home/u/"), "");
}
