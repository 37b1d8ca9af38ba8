#pragma once
// The reader of user time data: a text file of one number per line (the samples of a recorded
// signal that the time responses filter). The text is outside input: a file that is not such a
// list (empty, a single value, text, too many lines, over-long lines) is refused as a whole and
// reported, so that the caller keeps the data it had.
#include <istream>
#include <string>
#include <vector>

inline constexpr int user_data_min_samples = 2;
inline constexpr int user_data_max_samples = 5001;  // samples 0 .. 5000
inline constexpr int user_data_max_line = 199;      // characters of one line, its end excluded

enum class user_data_status { ok, empty, one_value, not_a_number, too_many, line_too_long };

struct user_data_result {
    user_data_status status = user_data_status::empty;
    std::vector<long double> samples;  // filled only when status is ok
    int line = 0;                      // the offending line (from 1) of not_a_number, line_too_long
};

// Reads the whole stream. Blank lines (spaces, tabs, a carriage return) are skipped; every other
// line must hold exactly one finite number, with blanks around it. Reading stops at the first
// line that breaks a rule, so a huge file is never read further than needed.
user_data_result read_user_time_data(std::istream& in);

// The notice that tells the user why a file was refused: title, first and second line.
struct user_data_notice {
    std::string title, line1, line2;
};
user_data_notice user_data_refusal(const user_data_result& r);
