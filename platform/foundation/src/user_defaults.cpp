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
    std::optional<Value> root;
    UserFileBytes read = readUserFile(file_, [&](std::span<const std::uint8_t> bytes) {
        root = parsePropertyList(bytes);
        return root && root->asDictionary();
    });
    if (read.status != UserFileStatus::Read) return;
    values_ = *root->asDictionary();
    readBytes_ = std::move(read.bytes);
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

const Value* UserDefaults::usable(std::string_view key, const PlistShape& shape) const {
    const Value* value = lookup(key);
    if (!value || shape.fits(*value)) return value;
    if (values_.find(key) != value) return nullptr;  // a registered default of another kind
    if (setThisRun_.contains(std::string(key))) {
        // The program's own slip, not the file's: dropped without a word.
        values_.remove(key);
    } else {
        // The file cannot be used whole: its bytes are kept aside and the
        // user told, and only what this run set stays (the file is written
        // without the rest at the next synchronize), as any damaged file
        // starts afresh.
        if (!readBytes_.empty()) setAsideUnusable(file_, readBytes_);
        readBytes_.clear();
        Dictionary kept;
        for (const auto& [name, held] : values_)
            if (setThisRun_.contains(name)) kept.set(name, held);
        values_ = std::move(kept);
    }
    dirty_ = true;
    return registered_.find(key) && shape.fits(*registered_.find(key)) ? registered_.find(key) : nullptr;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
    const Value* v = usable(key, PlistShape::number());
    return v ? v->toInt() : 0;
}
double UserDefaults::real(std::string_view key) const {
    const Value* v = usable(key, PlistShape::number());
    return v ? v->toReal() : 0;
}
bool UserDefaults::boolean(std::string_view key) const {
    const Value* v = usable(key, PlistShape::flag());
    return v && v->toBool();
}
std::string UserDefaults::string(std::string_view key) const {
    const Value* v = usable(key, PlistShape::text());
    return v ? v->toString() : std::string();
}
const Dictionary* UserDefaults::dictionary(std::string_view key, const PlistShape& shape) const {
    const Value* v = usable(key, shape);
    return v ? v->asDictionary() : nullptr;
}

void UserDefaults::set(std::string_view key, Value value) {
    if (value.isNull()) {
        remove(key);
        return;
    }
    values_.set(key, std::move(value));
    setThisRun_.insert(std::string(key));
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
