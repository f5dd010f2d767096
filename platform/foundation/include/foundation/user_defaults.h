// Small persistent preferences, kept as one property list in
// Library/Preferences (see folders.h).
//
//   auto& defaults = foundation::UserDefaults::standard();
//   defaults.setInteger("countOpenApp", defaults.integer("countOpenApp") + 1);
//   defaults.synchronize();        // write now; otherwise written on exit
//
// Reads are lenient like Dictionary's. Registered defaults answer for keys
// that were never set and are not saved. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

    std::filesystem::path file_;
    Dictionary values_;
    Dictionary registered_;
    bool dirty_ = false;
};

}  // namespace foundation
