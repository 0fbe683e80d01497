#pragma once
// Owned count per part id. Enumerates in insertion order; a removed entry frees its place, and
// the next new entry takes the most recently freed place. Screens that list parts and the save
// file both see this order.
#include <cstddef>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cs {

class PartCountMap {
  public:
    using Entry = std::pair<int, int>;  // part id, count

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator() = default;
        reference operator*() const { return map_->slots_[i_].entry; }
        pointer operator->() const { return &map_->slots_[i_].entry; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

      private:
        friend class PartCountMap;
        Iterator(const PartCountMap* map, std::size_t i) : map_(map), i_(i) { Skip(); }
        void Skip() {
            while (i_ < map_->slots_.size() && !map_->slots_[i_].used) ++i_;
        }
        const PartCountMap* map_ = nullptr;
        std::size_t i_ = 0;
    };

    PartCountMap() = default;
    // Entries in the given order; a repeated id keeps its first place and its last count.
    template <class Range>
    static PartCountMap FromEntries(const Range& entries) {
        PartCountMap m;
        for (const auto& [id, count] : entries) m.Set(id, count);
        return m;
    }

    // Entries in their places: insertion order, a new entry in the most recently freed place.
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, slots_.size()); }
    // How many part ids have an entry.
    std::size_t Count() const { return index_.size(); }
    // Whether no id has an entry.
    bool Empty() const { return index_.empty(); }

    // Whether `id` has an entry (its count may be 0 or less in a damaged save).
    bool Contains(int id) const { return index_.contains(id); }
    // The count of `id`; none when it has no entry.
    std::optional<int> TryGet(int id) const {
        auto it = index_.find(id);
        if (it == index_.end()) return std::nullopt;
        return slots_[it->second].entry.second;
    }
    // The count of `id`; 0 when it has no entry.
    int Get(int id) const { return TryGet(id).value_or(0); }

    // Changes the count of an entry, or adds the entry in the next place.
    void Set(int id, int count) {
        if (auto it = index_.find(id); it != index_.end()) {
            slots_[it->second].entry.second = count;
            return;
        }
        std::size_t i;
        if (!freed_.empty()) {
            i = freed_.back();
            freed_.pop_back();
            slots_[i] = {{id, count}, true};
        } else {
            i = slots_.size();
            slots_.push_back({{id, count}, true});
        }
        index_.emplace(id, i);
    }

    // Removes the entry and frees its place for the next new one; false when there was none.
    bool Remove(int id) {
        auto it = index_.find(id);
        if (it == index_.end()) return false;
        slots_[it->second].used = false;
        freed_.push_back(it->second);
        index_.erase(it);
        return true;
    }

    // Removes every entry and every freed place.
    void Clear() {
        slots_.clear();
        freed_.clear();
        index_.clear();
    }

    // Same entries in the same order.
    bool operator==(const PartCountMap& o) const {
        if (Count() != o.Count()) return false;
        auto a = begin(), b = o.begin();
        for (; a != end(); ++a, ++b)
            if (*a != *b) return false;
        return true;
    }

  private:
    struct Slot {
        Entry entry;
        bool used;
    };
    std::vector<Slot> slots_;
    std::vector<std::size_t> freed_;  // most recently freed last
    std::unordered_map<int, std::size_t> index_;
};

}  // namespace cs
