#include "unitconverter/sqlite_db.h"

#include <sys/stat.h>

#include <utility>

#include "foundation/shared_library.h"

namespace {

// SQLite, opened by the first database the converter opens rather than
// linked: a start that does not show the converter does not need it.
#define ZORVEX_SQLITE_FUNCTIONS(X) \
    X(open_v2) X(close_v2) X(busy_timeout) X(exec) X(errmsg) X(errcode)                  \
    X(prepare_v2) X(finalize) X(step) X(reset) X(clear_bindings)                         \
    X(bind_int64) X(bind_text) X(bind_null)                                              \
    X(column_count) X(column_name) X(column_text) X(column_bytes) X(column_int64) X(column_type)

struct Sqlite {
#define ZORVEX_SQLITE_SLOT(name) decltype(&::sqlite3_##name) name = nullptr;
    ZORVEX_SQLITE_FUNCTIONS(ZORVEX_SQLITE_SLOT)
#undef ZORVEX_SQLITE_SLOT
};

// The functions, opened once (thread-safe); nullptr when SQLite is missing.
const Sqlite* sqlite() {
    static const Sqlite* const table = []() -> const Sqlite* {
        void* library = foundation::openSharedLibrary("libsqlite3.so.0");
        if (!library) return nullptr;
        static Sqlite api;
        bool complete = true;
#define ZORVEX_SQLITE_BIND(name) \
    complete = foundation::bindFunction(library, "sqlite3_" #name, api.name) && complete;
        ZORVEX_SQLITE_FUNCTIONS(ZORVEX_SQLITE_BIND)
#undef ZORVEX_SQLITE_BIND
        return complete ? &api : nullptr;
    }();
    return table;
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (!db) return;
    if (sqlite()->prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        sqlite()->finalize(stmt_);
        stmt_ = nullptr;
        return;
    }
    const int n = sqlite()->column_count(stmt_);
    for (int i = 0; i < n; ++i) {
        const char* name = sqlite()->column_name(stmt_, i);
        if (name) columns_.try_emplace(name, i);
    }
}

SqliteStatement::~SqliteStatement() {
    if (stmt_) sqlite()->finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), columns_(std::move(other.columns_)), failed_(other.failed_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite()->finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        columns_ = std::move(other.columns_);
        failed_ = other.failed_;
    }
    return *this;
}

bool SqliteStatement::bind(int index, std::int64_t value) {
    return stmt_ && sqlite()->bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::string_view text) {
    return stmt_ && sqlite()->bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::bindNull(int index) { return stmt_ && sqlite()->bind_null(stmt_, index) == SQLITE_OK; }

bool SqliteStatement::step() {
    if (!stmt_) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite()->step(stmt_);
    if (rc == SQLITE_ROW) return true;
    failed_ = rc != SQLITE_DONE;
    return false;
}

bool SqliteStatement::run() {
    while (step()) {
    }
    return !failed_;
}

void SqliteStatement::reset() {
    if (!stmt_) return;
    sqlite()->reset(stmt_);
    sqlite()->clear_bindings(stmt_);
    failed_ = false;
}

int SqliteStatement::column(std::string_view name) const {
    auto it = columns_.find(std::string(name));
    return it == columns_.end() ? -1 : it->second;
}

bool SqliteStatement::hasColumn(std::string_view name) const { return column(name) >= 0; }

bool SqliteStatement::isNull(std::string_view name) const { return isNullAt(column(name)); }

std::string SqliteStatement::text(std::string_view name) const { return textAt(column(name)); }

std::int64_t SqliteStatement::integer(std::string_view name) const { return integerAt(column(name)); }

std::string SqliteStatement::textAt(int c) const {
    if (!stmt_ || c < 0 || c >= columnCount()) return {};
    const auto* p = sqlite()->column_text(stmt_, c);
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite()->column_bytes(stmt_, c)));
}

std::int64_t SqliteStatement::integerAt(int c) const {
    if (!stmt_ || c < 0 || c >= columnCount()) return 0;
    return sqlite()->column_int64(stmt_, c);
}

bool SqliteStatement::isNullAt(int c) const {
    if (!stmt_ || c < 0 || c >= columnCount()) return true;
    return sqlite()->column_type(stmt_, c) == SQLITE_NULL;
}

int SqliteStatement::columnCount() const { return stmt_ ? sqlite()->column_count(stmt_) : 0; }

bool SqliteDatabase::open(const std::string& path, bool readOnly, bool create) {
    close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (!readOnly && create) flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;
    // Only a regular file (or none, to be created) is a database: SQLite's
    // own open would block on a FIFO, and would create the target of a
    // dangling link.
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
    }
    if (!sqlite()) return false;
    if (sqlite()->open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    // Another connection's transaction is waited for a moment, not failed at once.
    sqlite()->busy_timeout(db_, 200);
    return true;
}

void SqliteDatabase::close() {
    if (db_) sqlite()->close_v2(db_);
    db_ = nullptr;
}

bool SqliteDatabase::exec(const std::string& sql) {
    return db_ && sqlite()->exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) const { return SqliteStatement(db_, sql); }

std::string SqliteDatabase::quickCheck() const {
    auto st = prepare("PRAGMA quick_check;");
    if (!st.valid() || !st.step()) return "unreadable";
    return st.textAt(0);
}

std::string SqliteDatabase::lastError() const { return db_ ? sqlite()->errmsg(db_) : "not open"; }

int SqliteDatabase::lastErrorCode() const { return db_ ? sqlite()->errcode(db_) : SQLITE_CANTOPEN; }
