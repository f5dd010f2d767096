/*
 * Finds out whether the server has a newer unit database and installs it on request.
 * checkUpdateDatabase starts a worker that compares version numbers; a newer one is stored as the
 * pending version and announced by a notification. startUnitDatabaseUpdate needs that pending
 * version: its worker downloads the database and reads it into rows, and finishUpdate puts them in
 * place. The workers hand their results to the main thread, where the plain flags are changed.
 */
#include "unitconverter/unit_database_update.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "foundation/url_loader.h"
#include "foundation/worker.h"
#include "shell/server_config.h"
#include "unitconverter/unit_converter_db.h"

// Set when a check finds a newer version that hasn't failed before, and cleared once an update
// ends either way. startUnitDatabaseUpdate refuses to run without it.
bool unitDatabaseUpdateAvailable = false;
bool unitDatabaseCheckRunning = false;

namespace {

// Atomic because workers read it for their requests while another thread may set it.
std::atomic<double> gRequestTimeout{kUnitDatabaseRequestTimeout};
// A plain bool is enough: it is set before the worker starts and cleared in finishUpdate on the
// main thread, and the workers don't touch it.
bool gUpdateRunning = false;
// Versions whose update failed in this run: not tried again until restart.
std::set<long long> gFailedVersions;
// One check at a time per process, even across database objects.
std::atomic<bool> gCheckingUpdate{false};

// What a worker needs, copied on the main thread before it starts.
struct UpdateJob {
    // Weak, so that a running download doesn't keep a closed database alive. It is locked on the
    // main thread, and a database that has gone ends the job there.
    std::weak_ptr<UnitConverterDB> database;
    std::string baseURL;
    std::string documents;
};

UpdateJob makeJob(const std::shared_ptr<UnitConverterDB>& database) {
    return {database, unitDatabaseBaseURL(), foundation::applicationDocumentsPath()};
}

void postNotifyUpdateComplete() { foundation::NotificationCenter::defaultCenter().post(kNotifyCompleteUpdate); }
void postNotifyUpdateFail() { foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateFail); }

void noUpdate() { SetUnitDatabaseUpdateFlags(false); }

// The text goes on unchanged, since it is later written to version.txt, while the number serves to
// look up failed versions. A version that failed before is treated as no update.
void callUpdate(const UpdateJob& job, const std::string& versionText, long long version) {
    auto database = job.database.lock();
    if (!database || gFailedVersions.count(version)) {
        noUpdate();
        return;
    }
    database->setPendingVersion(versionText);
    SetUnitDatabaseUpdateFlags(true);
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowButtonUpdate);
}

// Worker: fetch the server's version and compare it with the installed one.
void checkUpdate(const UpdateJob& job) {
    // exchange returns the old value, so exactly one worker gets past this line. A later one takes
    // back its running flag but leaves the availability flag to the check in progress.
    if (gCheckingUpdate.exchange(true)) {
        foundation::performOnMainThread([] { unitDatabaseCheckRunning = false; }, true);
        return;
    }
    const std::string newFile = job.documents + "/versionNew.txt";
    if (downLoadFileFromURL(job.baseURL + "version.txt", job.documents, "versionNew.txt")) {
        // An unreadable file or text gives 0. So without an installed version.txt a server version
        // of 7 is newer, while a server answer without a number never is.
        const long long available = readUnitDatabaseVersion(newFile);
        const long long installed = readUnitDatabaseVersion(job.documents + "/version.txt");
        std::string text = foundation::readFileText(newFile).value_or("");
        // The announced version travels in memory from here on: the file
        // was only the download's landing place.
        foundation::removeItem(newFile);
        if (installed < available) {
            foundation::performOnMainThread([job, text, available] { callUpdate(job, text, available); }, true);
        } else {
            foundation::performOnMainThread(noUpdate, true);
        }
    } else {
        foundation::performOnMainThread(noUpdate, true);
    }
    gCheckingUpdate = false;
}

// Main thread: apply what the worker read, or report the failure once.
void finishUpdate(const UpdateJob& job, const std::optional<UnitDatabaseContent>& content,
                  const std::string& versionText) {
    // Cleared before the outcome is known, so that a failed update doesn't block the next one.
    gUpdateRunning = false;
    auto database = job.database.lock();
    // The order of the tests matters: the content is dereferenced only if the download and reading
    // succeeded and the database still exists.
    const bool installed = content && database && database->replaceCategoriesAndUnits(*content);
    if (installed) {
        // Only now that the new content is committed does the version move.
        foundation::writeFileAtomically(job.documents + "/version.txt", versionText);
        database->recordContentVersion();
        foundation::removeItem(job.documents + "/versionNew.txt");
        database->setPendingVersion(std::nullopt);
        unitDatabaseUpdateAvailable = false;
        postNotifyUpdateComplete();
        return;
    }
    // Parsing the same text gives the same number that checkUpdate found, so the next check
    // recognises this version. A higher one from the server is still offered.
    gFailedVersions.insert(parseUnitDatabaseVersion(versionText));
    unitDatabaseUpdateAvailable = false;
    postNotifyUpdateFail();
}

// Worker: download and check the update database, reading it into rows.
void updateCategoriesAndUnits(const UpdateJob& job, const std::string& versionText) {
    const std::string file = job.documents + "/update.db";
    std::optional<UnitDatabaseContent> content;
    if (downLoadFileFromURL(job.baseURL + "update.db", job.documents, "update.db", kUpdateDatabaseMaxBytes)) {
        content = ReadUnitDatabaseContent(file);
        // Its rows are in memory now; the file would only take up room.
        foundation::removeItem(file);
    }
    // Posted after a failed download too, with empty content, because finishUpdate is what clears
    // gUpdateRunning and reports the failure.
    foundation::performOnMainThread([job, content, versionText] { finishUpdate(job, content, versionText); },
                                    true);
}

}  // namespace

// Ends a check: whatever it found, the running flag goes down together with the new availability.
void SetUnitDatabaseUpdateFlags(bool updateAvailable) {
    unitDatabaseUpdateAvailable = updateAvailable;
    unitDatabaseCheckRunning = false;
}

// Adds the slash that the file names are appended to. An empty address stays empty, which the
// callers take to mean that no server is set.
std::string unitDatabaseBaseURL() {
    std::string url = ServerConfig::current().unitDatabaseBaseURL;
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// True means that a check was started, not that an update exists; the answer comes later through
// the flags and the notification. The running flag goes up before the worker starts, so a second
// call in between is turned away.
bool checkUpdateDatabase(const std::shared_ptr<UnitConverterDB>& database) {
    if (unitDatabaseCheckRunning || !database) return false;
    UpdateJob job = makeJob(database);
    if (job.baseURL.empty()) return false;
    unitDatabaseCheckRunning = true;
    foundation::runInBackground([job] { checkUpdate(job); });
    return true;
}

bool startUnitDatabaseUpdate(const std::shared_ptr<UnitConverterDB>& database) {
    if (!unitDatabaseUpdateAvailable || gUpdateRunning || !database || !database->pendingVersion())
        return false;
    UpdateJob job = makeJob(database);
    if (job.baseURL.empty()) return false;
    gUpdateRunning = true;
    // Copied here because the worker must not reach into the database object.
    const std::string version = *database->pendingVersion();
    foundation::runInBackground([job, version] { updateCategoriesAndUnits(job, version); });
    return true;
}

bool unitDatabaseUpdateRunning() { return gUpdateRunning; }

// Returns the body of a successful response and nothing otherwise. A maxBytes of 0 stands for the
// default ceiling, not for "no limit".
std::optional<std::vector<std::uint8_t>> downloadContentFromURL(std::string_view url, std::size_t maxBytes) {
    // The transfer stops once the body passes its ceiling: a failed download.
    foundation::UrlRequest request{.url = std::string(url),
                                   .timeout = gRequestTimeout.load(),
                                   .maxBodySize = maxBytes != 0 ? maxBytes : foundation::kDefaultMaxBodySize};
    auto response = foundation::httpGet(request);
    if (!response.ok()) return std::nullopt;
    return std::move(response.body);
}

bool downLoadFileFromURL(std::string_view url, const std::string& folder, std::string fileName,
                         std::size_t maxBytes) {
    if (fileName.empty()) {
        // Query and fragment are cut off before the last slash is looked for: "a/b/units.dat?x=/1"
        // gives "units.dat". Without a slash, npos + 1 wraps to 0 and the whole path is the name;
        // a path ending in a slash gives none and the download is refused.
        const std::string_view path = url.substr(0, url.find_first_of("?#"));
        fileName = std::string(path.substr(path.find_last_of('/') + 1));
    }
    if (fileName.empty()) return false;
    auto data = downloadContentFromURL(url, maxBytes);
    if (!data) return false;
    static constexpr std::string_view kNotFound = "404 Not Found";
    // Catches an error page delivered with a success status. The words are looked for in the whole
    // body, so a file that contains them anywhere is refused.
    if (std::search(data->begin(), data->end(), kNotFound.begin(), kNotFound.end()) != data->end()) return false;
    return foundation::writeFileAtomically(folder + "/" + fileName, *data);
}

long long readUnitDatabaseVersion(const std::string& path) {
    auto text = foundation::readFileText(path);
    return text ? parseUnitDatabaseVersion(*text) : 0;
}

// Reads the digits after leading white space and ignores the rest: " 42\n" gives 42, "12b" gives
// 12 and "v3" gives 0.
long long parseUnitDatabaseVersion(const std::string& content) {
    const std::string* text = &content;
    std::size_t i = 0;
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
    long long version = 0;
    for (; i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])); ++i) {
        // Tested before the multiplication because signed overflow is undefined. The largest value
        // let through is 922337203685477579; times 10 plus 9 that is 9223372036854775799, which
        // still fits. Longer numbers count as no version.
        if (version > (9223372036854775807LL - 9) / 10) return 0;
        version = version * 10 + ((*text)[i] - '0');
    }
    return version;
}

void setUnitDatabaseRequestTimeoutForTesting(double seconds) {
    gRequestTimeout = seconds > 0 ? seconds : kUnitDatabaseRequestTimeout;
}

void resetUnitDatabaseUpdateStateForTesting() {
    unitDatabaseUpdateAvailable = false;
    unitDatabaseCheckRunning = false;
    gUpdateRunning = false;
    gFailedVersions.clear();
}
