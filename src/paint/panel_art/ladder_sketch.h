#pragma once
// The parts the sketches share: the lumped ladders (a description is a row of arms separated
// by blanks, from the source to the load; lumped_sketches.cpp lists the words) and the
// distributed through lines and hairpin rows.
#include <string>
#include <vector>

#include "paint/panel_art/art.h"

namespace calvera::panel_art {

// The description of a lumped picture ("" for a name without one).
std::string lumped_description(const std::string& name);
// The arms of a description, in order.
std::vector<std::string> ladder_arms(const std::string& description);
// The ladder drawn at the largest unit that fits the sketch box.
art_picture ladder_picture(const std::string& description);

// The distributed sketches' parts: a through line of words (distributed_sketches.cpp lists
// them) and a row of n hairpin resonators in a picture of the given width.
art_picture through_line(const std::string& words);
art_picture hairpin_sketch(int width, int resonators);

}  // namespace calvera::panel_art
