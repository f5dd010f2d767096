// Values kept by key within a budget of bytes; keeping one past the budget
// lets those used longest ago go first. Not locked: its owner guards it.
//
//   foundation::BudgetedCache<Picture> kept(32u << 20);
//   kept.store("box.png", picture, pictureBytes);
//   if (Picture* found = kept.find("box.png")) ...;  // now the most recent
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>

namespace foundation {

template <class Value>
class BudgetedCache {
public:
    explicit BudgetedCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

    // The value kept under `key`, which becomes the most recently used;
    // nullptr when none is.
    Value* find(const std::string& key) {
        const auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return &it->second.value;
    }
    bool contains(const std::string& key) const { return entries_.count(key) != 0; }

    // Keeps `value`, which costs `bytes`, under `key` in place of what was
    // kept there. A value over the whole budget is not kept (and the old
    // one stays).
    void store(const std::string& key, Value value, std::size_t bytes) {
        if (bytes > budget_) return;
        erase(key);
        while (bytes_ + bytes > budget_ && !ages_.empty()) erase(std::string(ages_.back()));
        ages_.push_front(key);
        entries_.emplace(key, Entry{std::move(value), bytes, ages_.begin()});
        bytes_ += bytes;
    }

    void erase(const std::string& key) {
        const auto it = entries_.find(key);
        if (it == entries_.end()) return;
        bytes_ -= it->second.bytes;
        ages_.erase(it->second.age);
        entries_.erase(it);
    }
    void clear() {
        entries_.clear();
        ages_.clear();
        bytes_ = 0;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }

private:
    struct Entry {
        Value value;
        std::size_t bytes = 0;
        std::list<std::string>::iterator age;
    };
    std::size_t budget_;
    std::map<std::string, Entry> entries_;
    std::list<std::string> ages_;  // most recently used first
    std::size_t bytes_ = 0;
};

}  // namespace foundation
