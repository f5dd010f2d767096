// Small persistent preferences, kept as one property list in
// Library/Preferences (see folders.h).
//
//   auto& defaults = foundation::UserDefaults::standard();
//   defaults.setInteger("countOpenApp", defaults.integer("countOpenApp") + 1);
//   defaults.synchronize();        // write now; otherwise written on exit
//
// The typed reads take a stored value of their kind (a number, a flag, a
// text, a dictionary; a number may be written as text): a value of another
// kind is one the program cannot use, so the file cannot be used whole: as
// it was read it is kept aside, the user is told as of a damaged file, and
// its values are dropped (what this run set stays).
// Registered defaults answer for keys that were never set and are not
// saved. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/plist_shape.h"
#include "foundation/value.h"

namespace foundation {

class UserDefaults {
public:
    // Preferences kept in `file` (loaded now; a damaged file starts empty).
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();  // writes pending changes
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's preferences: applicationPreferencesPath()/zorvex.plist.
    // When the home root changes (tests), pending changes are written into the
    // old home before it is left, and the next call starts over from the new
    // one; references from earlier calls are then void.
    static UserDefaults& standard();
    static constexpr const char* kStandardFileName = "zorvex.plist";
    // Writes the application's pending changes, where it was made at all.
    static void synchronizeStandard();

    const Value& object(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    double real(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::string string(std::string_view key) const;
    // The dictionary at `key` when it is one in `shape`; else null.
    const Dictionary* dictionary(std::string_view key, const PlistShape& shape = PlistShape::dictionary({})) const;

    void set(std::string_view key, Value value);
    void setInteger(std::string_view key, std::int64_t value) { set(key, Value(value)); }
    void setBool(std::string_view key, bool value) { set(key, Value(value)); }
    void remove(std::string_view key);
    void registerDefaults(const Dictionary& defaults);

    // Writes pending changes; false when the file could not be written.
    bool synchronize();
    const std::filesystem::path& file() const { return file_; }

private:
    const Value* lookup(std::string_view key) const;
    // The value at `key` when it fits `shape`; a stored one that does not
    // is dropped, the file as read kept aside and told.
    const Value* usable(std::string_view key, const PlistShape& shape) const;

    std::filesystem::path file_;
    mutable Dictionary values_;
    Dictionary registered_;
    mutable bool dirty_ = false;
    std::set<std::string> setThisRun_;             // keys this run set: the file's own are the others
    mutable std::vector<std::uint8_t> readBytes_;  // the file as read, kept aside should a value not fit
};

}  // namespace foundation
