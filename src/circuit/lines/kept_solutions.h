#pragma once
// The stores that keep the line solutions of a design's width searches by their exact inputs
// (layered_line in line_models.cpp, width_for_impedance's searches in width_table.cpp).
//
// A store keeps up to its bound and forgets its least recently used half when it grows past it,
// never all at once: a refused design's trials of the page's other topologies and orders ask
// again for widths solved tens of thousands of solutions earlier, which a store emptied whole
// would solve again. While a command holds the solutions (`line_solutions_held`) the bound is
// far larger, so that nothing one click has solved is solved twice in it; when the last hold
// ends, every store is trimmed back to its own bound, the most recent kept.
//
// The values are those of pure functions of the keys: what a store answers is bit for bit what
// the function would compute again.
//
// A key of bytes (exact_inputs.h) is found by its hash: two such keys are the same key exactly
// when their bytes are, as in an ordered map, and a lookup reads the one key instead of some
// twenty on the way down a tree of long keys that share their first bytes. Other keys stay in
// their order.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace line_solutions {

// Entries any one store keeps while a command holds the solutions.
constexpr std::size_t held_bound = std::size_t{1} << 19;

// Whether a command holds the solutions now.
bool held();
// Registers a store's trim, run when the last hold ends (each store registers itself once).
void on_release(std::function<void()> trim);

// Whether Key is a key of bytes, and the hash of its bytes.
template <class Key>
struct byte_key : std::false_type {};
template <std::size_t N>
struct byte_key<std::array<unsigned char, N>> : std::true_type {};
template <>
struct byte_key<std::vector<unsigned char>> : std::true_type {};

struct byte_hash {
    template <class Key>
    std::size_t operator()(const Key& k) const
    {
        return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(k.data()), k.size()));
    }
};

template <class Key, class Value>
class recent_store {
public:
    // `held` the bound while a command holds the solutions: a store of large values (a strip
    // array's matrices, some kilobytes) keeps fewer than held_bound.
    explicit recent_store(std::size_t bound, std::size_t held = held_bound) : bound_(bound), held_bound_(held) {}

    // The kept value of `k`, or null; a value found counts as used now.
    const Value* find(const Key& k)
    {
        const auto at = kept_.find(k);
        if (at == kept_.end()) return nullptr;
        at->second.used = ++clock_;
        return &at->second.value;
    }

    void put(const Key& k, const Value& v)
    {
        if (const auto at = kept_.find(k); at != kept_.end()) {
            at->second = entry{v, ++clock_};
            return;
        }
        const std::size_t limit = held() ? std::max(bound_, held_bound_) : bound_;
        if (kept_.size() >= limit) keep_recent(limit - limit / 2);
        kept_.emplace(k, entry{v, ++clock_});
    }

    // Forgets all but the `count` most recently used entries.
    void keep_recent(std::size_t count)
    {
        if (kept_.size() <= count) return;
        if (count == 0) {
            kept_.clear();
            return;
        }
        std::vector<std::uint64_t> uses;
        uses.reserve(kept_.size());
        for (const auto& [key, e] : kept_) uses.push_back(e.used);
        // Ticks are distinct: the count-th most recent one is the oldest kept.
        const auto nth = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() - count);
        std::nth_element(uses.begin(), nth, uses.end());
        const std::uint64_t oldest_kept = *nth;
        for (auto it = kept_.begin(); it != kept_.end();)
            it = it->second.used < oldest_kept ? kept_.erase(it) : std::next(it);
    }

    // Back to the store's own bound.
    void trim() { keep_recent(bound_); }

    std::size_t size() const { return kept_.size(); }
    std::size_t bound() const { return bound_; }

private:
    struct entry {
        Value value;
        std::uint64_t used;
    };
    std::conditional_t<byte_key<Key>::value, std::unordered_map<Key, entry, byte_hash>, std::map<Key, entry>> kept_;
    std::size_t bound_, held_bound_;
    std::uint64_t clock_ = 0;
};

// `kept`, a store whose lookups `lock` guards, registered to be trimmed under `lock` when the
// last hold ends; for the initialiser of the reference a store's accessor keeps beside it:
//     static recent_store<K, V> kept(bound, held);
//     static recent_store<K, V>& registered = trimmed_on_release(kept, lock);
template <class Key, class Value>
recent_store<Key, Value>& trimmed_on_release(recent_store<Key, Value>& kept, std::mutex& lock)
{
    on_release([&kept, &lock] {
        const std::lock_guard<std::mutex> hold(lock);
        kept.trim();
    });
    return kept;
}

}  // namespace line_solutions

// Holds the line solutions for its life: the stores above keep up to `held_bound` entries each,
// and are trimmed back to their bounds when the last hold ends. Held over one synthesis command,
// its refusal's trials and the run that gives the refused design back.
class line_solutions_held {
public:
    line_solutions_held();
    ~line_solutions_held();
    line_solutions_held(const line_solutions_held&) = delete;
    line_solutions_held& operator=(const line_solutions_held&) = delete;
};
