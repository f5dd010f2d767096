// The list of people whose biorhythm the module shows, and the chosen one.
//
//   BioProfileList list = BioProfileList::load(documents + "/profileList.dat");
//   list.addProfile(makeProfile("Ann", birthday));   // first row, chosen
//   list.save(documents, now);                       // both files, atomically
//
// A profile is a dictionary {"name": text, "birthday": date}; two profiles are
// the same when both values are. The list file is an XML property list whose
// root is the array of profiles in screen order; the current-profile file
// holds the chosen one.
#pragma once

#include <optional>
#include <string>

#include "foundation/value.h"

namespace biorhythm {

inline constexpr const char* kProfileListFile = "/profileList.dat";
inline constexpr const char* kCurrentProfileFile = "/currentProfile.dat";
inline constexpr const char* kProfileName = "name";
inline constexpr const char* kProfileBirthday = "birthday";
inline constexpr const char* kNoName = "No name";

foundation::Dictionary makeProfile(const std::string& name, foundation::Date birthday);
// The current profile from `documents`/currentProfile.dat, or {"No name", now}
// when it is missing or damaged (a profile without a text "name" and a date
// "birthday" is damage: the file is kept aside and the user told).
foundation::Dictionary loadCurrentProfile(const std::string& documents, foundation::Date now);
// The list file's profiles; empty when the file is missing or damaged (one
// profile it cannot use makes the whole file damaged).
foundation::Array loadProfileArray(const std::string& documents);

class BioProfileList {
public:
    BioProfileList() = default;
    explicit BioProfileList(foundation::Array profiles) : profiles_(std::move(profiles)) {}
    static BioProfileList load(const std::string& documents) { return BioProfileList(loadProfileArray(documents)); }

    const foundation::Array& profiles() const { return profiles_; }
    int count() const { return static_cast<int>(profiles_.size()); }
    foundation::Dictionary at(int row) const;
    int selectedRow() const { return selected_; }
    // Never below 0; may point past the end (saving then takes row 0).
    void setSelectedRow(int row) { selected_ = row < 0 ? 0 : row; }
    // The row holding a profile equal to `profile`, or nullopt.
    std::optional<int> find(const foundation::Dictionary& profile) const;

    // A new profile goes first and becomes the chosen one.
    void addProfile(const foundation::Dictionary& profile);
    // Replaces the chosen row's profile.
    void editProfile(const foundation::Dictionary& profile);
    // Removes a row; the choice stays on its profile, or moves up one row
    // when the chosen row itself goes.
    void removeRow(int row);
    // Takes the row out and puts it in at `to`, the rows between moving up
    // or down one; the choice follows the profile it marked.
    void moveRow(int from, int to);

    // Writes the list and the chosen profile (row 0 when the choice is past
    // the end, {"No name", now} when the list is empty); false if either
    // write failed.
    bool save(const std::string& documents, foundation::Date now) const;

private:
    foundation::Array profiles_;
    int selected_ = 0;
};

}  // namespace biorhythm
