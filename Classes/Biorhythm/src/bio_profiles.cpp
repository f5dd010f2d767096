#include "biorhythm/bio_profiles.h"

#include "foundation/property_list.h"
#include "foundation/user_file.h"

namespace biorhythm {

foundation::Dictionary makeProfile(const std::string& name, foundation::Date birthday) {
    return foundation::Dictionary{{kProfileName, name}, {kProfileBirthday, birthday}};
}

// A profile is a name and a birthday: a file holding one without them (or
// with them of other kinds) cannot be used whole, and is kept aside and
// told rather than shown short of a profile and written over.
using Shape = foundation::PlistShape;
const Shape kProfile = Shape::dictionary(
    {{kProfileName, Shape::text(), Shape::kRequired}, {kProfileBirthday, Shape::date(), Shape::kRequired}});

foundation::Dictionary loadCurrentProfile(const std::string& documents, foundation::Date now) {
    if (auto stored = foundation::readUserDictionary(documents + kCurrentProfileFile, kProfile)) return *stored;
    return makeProfile(kNoName, now);
}

foundation::Array loadProfileArray(const std::string& documents) {
    return foundation::readUserArray(documents + kProfileListFile, Shape::arrayOf(kProfile)).value_or(foundation::Array());
}

foundation::Dictionary BioProfileList::at(int row) const {
    if (const auto* d = row >= 0 ? profiles_.at(static_cast<std::size_t>(row)).asDictionary() : nullptr) return *d;
    return foundation::Dictionary();
}

std::optional<int> BioProfileList::find(const foundation::Dictionary& profile) const {
    for (int row = 0; row < count(); ++row)
        if (at(row) == profile) return row;
    return std::nullopt;
}

void BioProfileList::addProfile(const foundation::Dictionary& profile) {
    profiles_.insert(0, profile);
    selected_ = 0;
}

void BioProfileList::editProfile(const foundation::Dictionary& profile) {
    if (selected_ < count()) profiles_.set(static_cast<std::size_t>(selected_), profile);
}

void BioProfileList::removeRow(int row) {
    if (row < 0 || row >= count()) return;
    profiles_.removeAt(static_cast<std::size_t>(row));
    if (selected_ >= row && selected_ > 0) --selected_;
}

void BioProfileList::moveRow(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    foundation::Value moved = profiles_.at(static_cast<std::size_t>(from));
    profiles_.removeAt(static_cast<std::size_t>(from));
    profiles_.insert(static_cast<std::size_t>(to), std::move(moved));
    if (selected_ == from) {
        selected_ = to;
    } else if (from < selected_ && selected_ <= to) {
        --selected_;
    } else if (to <= selected_ && selected_ < from) {
        ++selected_;
    }
}

bool BioProfileList::save(const std::string& documents, foundation::Date now) const {
    const bool listWritten = foundation::writeUserPropertyList(documents + kProfileListFile, profiles_);
    foundation::Dictionary current;
    if (profiles_.empty()) {
        current = makeProfile(kNoName, now);
    } else {
        current = at(selected_ < count() ? selected_ : 0);
    }
    return foundation::writeUserPropertyList(documents + kCurrentProfileFile, current) && listWritten;
}

}  // namespace biorhythm
