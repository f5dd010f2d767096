#include "biorhythm/bio_profiles.h"

#include "foundation/property_list.h"
#include "foundation/user_file.h"

namespace biorhythm {

foundation::Dictionary makeProfile(const std::string& name, foundation::Date birthday) {
    return foundation::Dictionary{{kProfileName, name}, {kProfileBirthday, birthday}};
}

bool isValidProfile(const foundation::Value& value) {
    const foundation::Dictionary* d = value.asDictionary();
    return d && d->get(kProfileName).asString() && d->get(kProfileBirthday).asDate();
}

foundation::Dictionary loadCurrentProfile(const std::string& documents, foundation::Date now) {
    auto stored = foundation::readUserDictionary(documents + kCurrentProfileFile);
    if (stored && isValidProfile(foundation::Value(*stored))) return *stored;
    return makeProfile(kNoName, now);
}

foundation::Array loadProfileArray(const std::string& documents) {
    foundation::Array profiles;
    if (auto stored = foundation::readUserArray(documents + kProfileListFile)) {
        for (const foundation::Value& entry : *stored)
            if (isValidProfile(entry)) profiles.append(entry);
    }
    return profiles;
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
