// The content update of the unit database: a check of the server's version
// file, then a download of its update database, which replaces categories and
// units. Favourites, recents and currencies are kept.
//
//   checkUpdateDatabase(db);        // when a converter screen is made
//   // "Show button Update" arrives when the server has a newer version; the
//   // screen then refreshes its category, which calls
//   startUnitDatabaseUpdate(db);    // -> "Complete Update" or "Update Fail"
//
// The server is ServerConfig's "UnitDatabaseBaseURL" (a folder URL). With no
// address there is no check and no request, and both flags stay clear.
// Workers only download, check and read files; every change to the working
// database, the flags and the notifications happen on the main thread. A bad
// download or a dead server changes nothing: the old content stays, and the
// failed version is not tried again in this run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UnitConverterDB;

inline constexpr const char* kNotifyShowButtonUpdate = "Show button Update";
inline constexpr const char* kNotifyCompleteUpdate = "Complete Update";
inline constexpr const char* kNotifyUpdateFail = "Update Fail";

// Process-wide, main thread only.
extern bool unitDatabaseUpdateAvailable;
extern bool unitDatabaseCheckRunning;
// Sets unitDatabaseUpdateAvailable and clears unitDatabaseCheckRunning.
void SetUnitDatabaseUpdateFlags(bool updateAvailable);

// Starts a check in the background unless one runs or no server is set.
// Returns whether a check started.
bool checkUpdateDatabase(const std::shared_ptr<UnitConverterDB>& database);
// Starts the download and reload when a check announced a version (and no
// update is running). Returns whether it started.
bool startUnitDatabaseUpdate(const std::shared_ptr<UnitConverterDB>& database);
// True while an update's worker runs.
bool unitDatabaseUpdateRunning();

// The server folder, ending in "/", or empty when none is configured.
std::string unitDatabaseBaseURL();

// Requests: one GET with a 6-second time-out. The body must come with a 2xx
// status and stay within `maxBytes` (0: the default of a few MB, which serves
// the version file; update.db asks for kUpdateDatabaseMaxBytes).
inline constexpr double kUnitDatabaseRequestTimeout = 6.0;
inline constexpr std::size_t kUpdateDatabaseMaxBytes = std::size_t{64} << 20;
std::optional<std::vector<std::uint8_t>> downloadContentFromURL(std::string_view url,
                                                                std::size_t maxBytes = 0);
// Fetches `url` into folder/fileName (empty: the URL's last path part),
// atomically. False (nothing written) on a failed request or a body that is
// the server's "404 Not Found" page.
bool downLoadFileFromURL(std::string_view url, const std::string& folder, std::string fileName,
                         std::size_t maxBytes = 0);

// The leading decimal digits of a version file, or 0.
long long readUnitDatabaseVersion(const std::string& path);
long long parseUnitDatabaseVersion(const std::string& text);

// Test hooks: a shorter time-out (0 restores the default), and a fresh run
// (flags clear, no failed versions remembered).
void setUnitDatabaseRequestTimeoutForTesting(double seconds);
void resetUnitDatabaseUpdateStateForTesting();
