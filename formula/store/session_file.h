// "FormulasLastSession.sav": the formula list's last position. A book name,
// then either the node layout (a has-node flag, then the node's type, level,
// name and trace) or the path layout (a count, then that many category
// names). Counts are signed: 0 or less means no bytes follow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

struct LastSession {
    std::string book;
    bool hasNode = false;
    // Type, level, name and trace of the stored node; no records.
    _fornode node{};
    std::vector<std::string> path;
};

enum class SessionLayout { Node, Path };

// Parses the whole file; a name over its limit, a count beyond the bytes
// left or a file cut short is damage, and `session` is then left empty.
ReadReport ReadLastSession(std::span<const std::uint8_t> bytes, SessionLayout layout, LastSession& session);
ReadReport ReadLastSession(SessionLayout layout, LastSession& session);

// The node layout; nullopt when the book name is over 255 bytes.
std::optional<std::vector<std::uint8_t>> EncodeLastSession(const std::string& book, const _fornode* firstShown);
// Writes the file atomically; false when refused or not written.
bool WriteLastSession(const std::string& book, const _fornode* firstShown);

std::string LastSessionFilePath();
