#include "foundation/user_defaults.h"

#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/home_root_change.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"

namespace foundation {

namespace {
const Value kNull;

std::unique_ptr<UserDefaults>& standardInstance() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    // A file that cannot be read goes aside (the user hears of it), so that
    // every later choice is kept.
    if (auto stored = readUserPropertyList(file_, Value::Type::Dictionary)) values_ = *stored->asDictionary();
}

UserDefaults::~UserDefaults() { synchronize(); }

UserDefaults& UserDefaults::standard() {
    // Pending changes go into the home they were made in, while it exists.
    static const bool watching = [] {
        whenHomeRootChanges([] {
            if (auto& instance = standardInstance()) {
                instance->synchronize();
                instance.reset();
            }
        });
        return true;
    }();
    (void)watching;
    auto& instance = standardInstance();
    std::filesystem::path file = std::filesystem::path(applicationPreferencesPath()) / kStandardFileName;
    if (!instance || instance->file() != file) {
        if (instance) instance->synchronize();
        instance = std::make_unique<UserDefaults>(file);
    }
    return *instance;
}

void UserDefaults::synchronizeStandard() {
    if (auto& instance = standardInstance()) instance->synchronize();
}

const Value* UserDefaults::lookup(std::string_view key) const {
    if (const Value* v = values_.find(key)) return v;
    return registered_.find(key);
}

const Value& UserDefaults::object(std::string_view key) const {
    const Value* v = lookup(key);
    return v ? *v : kNull;
}

std::int64_t UserDefaults::integer(std::string_view key) const { return object(key).toInt(); }
double UserDefaults::real(std::string_view key) const { return object(key).toReal(); }
bool UserDefaults::boolean(std::string_view key) const { return object(key).toBool(); }
std::string UserDefaults::string(std::string_view key) const { return object(key).toString(); }

void UserDefaults::set(std::string_view key, Value value) {
    if (value.isNull()) {
        remove(key);
        return;
    }
    values_.set(key, std::move(value));
    dirty_ = true;
}

void UserDefaults::remove(std::string_view key) { dirty_ = values_.remove(key) || dirty_; }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    for (const auto& [key, value] : defaults) registered_.set(key, value);
}

bool UserDefaults::synchronize() {
    if (!dirty_) return true;
    createDirectories(file_.parent_path());
    if (!writeUserPropertyList(file_, Value(values_), PlistFormat::Xml)) return false;
    dirty_ = false;
    return true;
}

}  // namespace foundation
