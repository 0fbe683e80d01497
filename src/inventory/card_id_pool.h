#pragma once
// The card ids in use, answering "smallest non-negative id not in use" in O(log n) so that
// giving ids stays fast with many owned cards. Ids may be used more than once (an old save
// might hold duplicates); an id is free again when its last user is released.
#include <climits>
#include <iterator>
#include <map>
#include <unordered_map>

namespace cs {

class CardIdPool {
  public:
    // No id in use: 0 is the smallest free one.
    CardIdPool() { Clear(); }

    // Forgets every use.
    void Clear() {
        uses_.clear();
        free_ = {{0, INT_MAX}};
        total_ = 0;
        repeated_ = 0;
    }

    // The smallest free id (INT_MAX + 1 cannot happen: that would be two billion cards).
    int SmallestFree() const { return free_.empty() ? INT_MAX : free_.begin()->first; }

    // Records one more use of `id`; a negative id is counted but never given out anyway.
    void Use(int id) {
        ++total_;
        const int before = uses_[id]++;
        if (before == 1) ++repeated_;
        if (before > 0 || id < 0) return;
        auto it = std::prev(free_.upper_bound(id));  // the free run holding id
        const int start = it->first, end = it->second;
        free_.erase(it);
        if (start < id) free_.emplace(start, id - 1);
        if (id < end) free_.emplace(id + 1, end);
    }

    // Drops one use of `id`; its last use frees it again. An id not in use is ignored.
    void Release(int id) {
        auto u = uses_.find(id);
        if (u == uses_.end()) return;
        --total_;
        if (u->second == 2) --repeated_;
        if (--u->second > 0) return;
        uses_.erase(u);
        if (id < 0) return;
        int start = id, end = id;
        if (id < INT_MAX) {
            if (auto next = free_.find(id + 1); next != free_.end()) {
                end = next->second;
                free_.erase(next);
            }
        }
        auto after = free_.lower_bound(id);
        if (after != free_.begin()) {
            auto before = std::prev(after);
            if (before->second == id - 1) {
                start = before->first;
                free_.erase(before);
            }
        }
        free_.emplace(start, end);
    }

    // How many uses are recorded, to notice a list changed behind the pool's back.
    std::size_t Total() const { return total_; }
    // No id is used twice.
    bool AllDistinct() const { return repeated_ == 0; }

  private:
    std::unordered_map<int, int> uses_;
    std::map<int, int> free_;  // free runs: first id -> last id
    std::size_t total_ = 0;
    std::size_t repeated_ = 0;  // ids used more than once
};

}  // namespace cs
