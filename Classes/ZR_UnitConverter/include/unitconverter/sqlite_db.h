// A small RAII layer over SQLite: a connection, and prepared statements with
// bound parameters whose columns are read by name.
//
//   SqliteDatabase db;
//   if (!db.open(path)) ...;
//   auto st = db.prepare("SELECT id, name FROM categories WHERE type=?;");
//   st.bind(1, 3);
//   while (st.step()) use(st.integer("id"), st.text("name"));
//   st.reset();                      // ready to bind and run again
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }

    // Parameters count from 1. Each bind returns false on error.
    bool bind(int index, std::int64_t value);
    bool bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    bool bind(int index, std::string_view text);
    bool bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    bool bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    bool bindNull(int index);

    // True while a row is available; false at the end or on an error (then
    // failed() tells which).
    bool step();
    // Runs a statement that returns no rows; true when it completed.
    bool run();
    bool failed() const { return failed_; }
    // Clears the bindings and rewinds, so a prepared statement can be reused.
    void reset();

    // The current row's columns, by the name the result gives them (the first
    // column of that name). NULL or a missing column reads as "" / 0.
    bool hasColumn(std::string_view name) const;
    bool isNull(std::string_view name) const;
    std::string text(std::string_view name) const;
    std::int64_t integer(std::string_view name) const;
    // By position, for results without useful names (e.g. MAX(idx)).
    std::string textAt(int column) const;
    std::int64_t integerAt(int column) const;
    bool isNullAt(int column) const;
    int columnCount() const;

private:
    int column(std::string_view name) const;
    sqlite3_stmt* stmt_ = nullptr;
    std::unordered_map<std::string, int> columns_;
    bool failed_ = false;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase() { close(); }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating when `create`) the file; read-only when `readOnly`.
    bool open(const std::string& path, bool readOnly = false, bool create = true);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs one or more statements that return no rows.
    bool exec(const std::string& sql);
    SqliteStatement prepare(std::string_view sql) const;
    // "ok" when the file's structure is sound.
    std::string quickCheck() const;
    std::string lastError() const;
    int lastErrorCode() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};
