// The program's own cursor pictures, registered by the main window at start-up: "HAND1" (an open
// hand, for dragging a plot) and "GLASS" (a magnifying glass, for zooming).
#include "platform/forms.h"

namespace {

// A 16 by 16 drawing, one string per row and one character per cell: '#' draws the contour, '.'
// fills the area inside it and a blank lies outside. Counted from 0, column 8 of row 8 is a '.' in
// the middle of the palm.
const CursorPicture hand{8, 8,
                         {
                             "      ##        ",
                             "   ## #.###     ",
                             "  #..##..#.#    ",
                             "  #..##..#..#   ",
                             "   #..#..#..# # ",
                             "   #..#..#..##.#",
                             " ## #.......#..#",
                             "#..##..........#",
                             "#...#.........# ",
                             " #............# ",
                             "  #...........# ",
                             "  #..........#  ",
                             "   #.........#  ",
                             "    #.......#   ",
                             "     #......#   ",
                             "     ########   ",
                         }};

// Drawn with the same three characters as the hand. Column 6, row 6 is the exact centre of the
// lens, whose rim spans 0 to 12 both ways: (0 + 12) / 2 = 6.
const CursorPicture glass{6, 6,
                          {
                              "    #####       ",
                              "  ##.....##     ",
                              " #.........#    ",
                              " #.........#    ",
                              "#...........#   ",
                              "#...........#   ",
                              "#...........#   ",
                              "#...........#   ",
                              "#...........#   ",
                              " #.........#    ",
                              " #.........##   ",
                              "  ##.....##..#  ",
                              "    #####.#..# ",
                              "          #...#",
                              "           #..#",
                              "            ## ",
                          }};

}  // namespace

// The match is exact, case included, so "hand1" finds nothing. The result points to a constant of
// this file: the caller must not delete it and must expect nullptr for other names.
const CursorPicture* cursor_resource(const std::string& name) {
    if (name == "HAND1") return &hand;
    if (name == "GLASS") return &glass;
    return nullptr;
}
