/*
 * Holds an ordered list of strings and tells its owner through one hook when the content changes.
 * A mutator checks its indexes, alters items_ and ends in changed(), which runs OnChange at once
 * or, inside an update bracket, marks the list dirty until the outermost EndUpdate. Whole texts
 * and files come in through split_lines and SetText, so a load counts as a single change. The name
 * and value calls keep no index of their own; they search the same strings for '='.
 */
#include "platform/controls_strings.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// Compares byte by byte; the casts matter because std::tolower is undefined for a negative char,
// which a UTF-8 byte can be.
bool equal_ignoring_ascii_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// A break ends a line rather than starting one: "a\r\nb\n" gives "a" and "b", "a\n\n" gives "a"
// and "", and an empty text gives no lines.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void TStrings::check_index(int i, int limit) const {
    if (i < 0 || i >= limit) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    }
}

const std::string& TStrings::Strings(int i) const {
    check_index(i, Count());
    return items_[static_cast<std::size_t>(i)];
}

void TStrings::SetStrings(int i, const std::string& s) {
    check_index(i, Count());
    if (items_[static_cast<std::size_t>(i)] == s) return;
    items_[static_cast<std::size_t>(i)] = s;
    changed();
}

int TStrings::Add(const std::string& s) {
    items_.push_back(s);
    changed();
    return Count() - 1;
}

void TStrings::Insert(int i, const std::string& s) {
    // The limit is one past the usual, so i == Count() is accepted and appends.
    check_index(i, Count() + 1);
    items_.insert(items_.begin() + i, s);
    changed();
}

void TStrings::Delete(int i) {
    check_index(i, Count());
    items_.erase(items_.begin() + i);
    changed();
}

void TStrings::Clear() {
    if (items_.empty()) return;
    items_.clear();
    changed();
}

// The target is the index the string has afterwards: moving 0 to 2 in a, b, c erases a, then
// inserts it at 2 of b, c, giving b, c, a.
void TStrings::Move(int from, int to) {
    check_index(from, Count());
    check_index(to, Count());
    if (from == to) return;
    std::string s = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(s));
    changed();
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i) {
        if (equal_ignoring_ascii_case(items_[static_cast<std::size_t>(i)], s)) return i;
    }
    return -1;
}

void TStrings::Assign(const TStrings& other) {
    if (&other == this || items_ == other.items_) return;
    items_ = other.items_;
    changed();
}

void TStrings::AddStrings(const TStrings& other) {
    if (other.items_.empty()) return;
    const std::vector<std::string> copy = other.items_;  // other may be this list
    items_.insert(items_.end(), copy.begin(), copy.end());
    changed();
}

std::string TStrings::Text() const {
    std::string text;
    for (const std::string& s : items_) {
        text += s;
        text += '\n';
    }
    return text;
}

void TStrings::SetText(const std::string& text) {
    std::vector<std::string> lines = split_lines(text);
    // Compares lines, not raw text, so "a" and "a\n" are the same content and trigger no change.
    if (lines == items_) return;
    items_ = std::move(lines);
    changed();
}

std::string TStrings::Names(int i) const {
    const std::string& s = Strings(i);
    const auto eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int i) const {
    const std::string& s = Strings(i);
    const auto eq = s.find('=');
    // Only the first '=' separates: "a=b=c" has the name "a" and the value "b=c".
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[static_cast<std::size_t>(i)];
        const auto eq = s.find('=');
        // Strings without '=' are passed over, and of duplicate names the first one wins.
        if (eq != std::string::npos && equal_ignoring_ascii_case(s.substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStrings::Values(const std::string& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
    const int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);  // an empty value removes the entry
    } else if (i >= 0) {
        // The match ignores ASCII case, so the entry takes over the caller's spelling of the name.
        SetStrings(i, name + "=" + value);
    } else {
        Add(name + "=" + value);
    }
}

void TStrings::BeginUpdate() { ++update_count_; }

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, which keeps the count from going
    // negative.
    if (update_count_ == 0) return;
    if (--update_count_ == 0 && dirty_) changed();
}

void TStrings::changed() {
    if (update_count_ > 0) {
        dirty_ = true;
        return;
    }
    // Must be cleared before the hook runs: with the flag still set, even an empty bracket inside
    // the hook would notify again, without end.
    dirty_ = false;
    if (OnChange) OnChange();
}

void TStrings::SaveToFile(const std::string& path) const {
    // The old file survives any failure whole; the error names the file and the reason.
    if (const std::string error = calvera::platform::write_file_atomically(path, Text()); !error.empty())
        throw std::runtime_error(error);
}

void TStrings::LoadFromFile(const std::string& path) {
    const std::optional<std::string> text = calvera::platform::read_whole_file(path);
    // Throws before the list is touched, so a failed read keeps the old strings.
    if (!text) throw std::runtime_error("Cannot read file \"" + path + "\"");
    SetText(*text);
}
