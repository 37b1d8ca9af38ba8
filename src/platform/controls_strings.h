// A list of UTF-8 strings with an update bracket and a change hook: the item list of radio
// groups, combo boxes and list boxes, the lines of a memo, the tabs of a tab control.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // The string at index i; an index outside 0..Count-1 throws std::out_of_range.
    const std::string& Strings(int i) const;
    void SetStrings(int i, const std::string& s);

    int Add(const std::string& s);
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();
    void Move(int from, int to);
    // First index whose text equals s, ignoring the case of ASCII letters; -1 when none.
    int IndexOf(const std::string& s) const;
    // Copies every string of another list (one change).
    void Assign(const TStrings& other);
    void AddStrings(const TStrings& other);

    // Each string followed by a line break ("\n"). Setting splits at "\r\n", "\n" or "\r".
    std::string Text() const;
    void SetText(const std::string& text);

    // "name=value" access for value lists.
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;
    int IndexOfName(const std::string& name) const;
    std::string Values(const std::string& name) const;
    // Replaces or adds "name=value"; an empty value removes the entry.
    void SetValues(const std::string& name, const std::string& value);

    // Changes inside the bracket notify once, at the outermost EndUpdate, and only when
    // something changed.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return update_count_; }

    // Writes each string and a "\n" to the file; throws std::runtime_error when it cannot.
    void SaveToFile(const std::string& path) const;
    // Replaces the strings by the lines of the file; throws std::runtime_error when it cannot.
    void LoadFromFile(const std::string& path);

    const std::vector<std::string>& items() const { return items_; }

    // The owner's hook; runs after each change made outside an update bracket.
    std::function<void()> OnChange;

private:
    void check_index(int i, int limit) const;
    void changed();

    std::vector<std::string> items_;
    int update_count_ = 0;
    bool dirty_ = false;
};

using TStringList = TStrings;
