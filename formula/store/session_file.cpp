/*
 * Reads and writes the last position of the formula list. The reader parses the bytes into a local
 * session and hands it over after the last check, while the file version just loads the bytes and
 * passes them on. The writer encodes the node layout in the field order the reader expects, then
 * stores it.
 */
#include "store/session_file.h"

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
#include "store/book_file.h"

std::string LastSessionFilePath() { return foundation::applicationDocumentsPath() + "/FormulasLastSession.sav"; }

namespace {

// A signed length: 0 or less is an empty string without bytes.
bool signedText(ByteCursor& in, std::string& out, std::uint32_t maxBytes) {
    std::int32_t length = 0;
    if (!in.i32(length)) return false;
    if (length <= 0) {
        out.clear();
        return true;
    }
    // The length is positive here, so both casts keep its value. A book name of 256 bytes is
    // refused by the limit of 255 even if the bytes are there.
    if (static_cast<std::uint32_t>(length) > maxBytes || static_cast<std::size_t>(length) > in.remaining()) return false;
    // in.text reads the length field itself, so the cursor goes back over its 4 bytes.
    in.seek(in.offset() - 4);
    return in.text(out, 0, maxBytes);
}

}  // namespace

ReadReport ReadLastSession(std::span<const std::uint8_t> bytes, SessionLayout layout, LastSession& session) {
    session = LastSession{};
    LastSession read;
    ByteCursor in(bytes);
    if (!signedText(in, read.book, kMaxBookNameBytes)) return ReadReport::damaged(0, "bad book name");
    std::int32_t flag = 0;
    // Noted before the read, so that a report names the start of the damaged field.
    const std::size_t flagAt = in.offset();
    if (!in.i32(flag)) return ReadReport::damaged(flagAt, "cut short");
    if (layout == SessionLayout::Path) {
        // A name takes at least its 4 length bytes, so 3 names with 11 bytes left are refused
        // before the loop starts. The product is formed in 64 bits and cannot overflow.
        if (flag > 0 && static_cast<unsigned long long>(flag) * 4 > in.remaining())
            return ReadReport::damaged(flagAt, "path count beyond the file");
        for (std::int32_t i = 0; i < flag; ++i) {
            std::string name;
            const std::size_t at = in.offset();
            if (!signedText(in, name, kMaxNodeNameBytes)) return ReadReport::damaged(at, "bad category name");
            read.path.push_back(std::move(name));
        }
    } else if (flag == 1) {
        // With a flag other than 1 no node is read, and the end check below then expects the file
        // to stop here.
        std::uint32_t type = 0;
        std::int32_t level = 0;
        std::string name, trace;
        const std::size_t at = in.offset();
        if (!in.u32(type) || !in.i32(level) || !signedText(in, name, kMaxNodeNameBytes) ||
            !signedText(in, trace, kMaxStringBytes))
            return ReadReport::damaged(at, "bad node");
        read.hasNode = true;
        read.node.m_uiNodeType = type;
        read.node.m_nLevelNode = level;
        CopyTextToField(read.node.m_szNodeName, kNodeNameSize, name);
        CopyTextToField(read.node.m_szTrace, kTraceSize, trace);
    }
    // This also catches a layout mix-up: a path file with 2 names, read as the node layout, has
    // flag 2, reads no node and leaves bytes over.
    if (!in.atEnd()) return ReadReport::damaged(in.offset(), "bytes after the session");
    session = std::move(read);
    return ReadReport{};
}

ReadReport ReadLastSession(SessionLayout layout, LastSession& session) {
    session = LastSession{};
    std::vector<std::uint8_t> bytes;
    ReadReport read = ReadWholeFile(LastSessionFilePath(), bytes);
    if (!read.ok()) return read;
    return ReadLastSession(bytes, layout, session);
}

std::optional<std::vector<std::uint8_t>> EncodeLastSession(const std::string& book, const _fornode* firstShown) {
    if (book.size() > kMaxBookNameBytes) return std::nullopt;
    BookWriter out;
    out.text(book);
    if (!firstShown) {
        out.i32(0);
        return out.take();
    }
    out.i32(1);
    out.u32(firstShown->m_uiNodeType);
    out.i32(firstShown->m_nLevelNode);
    out.text(FieldText(firstShown->m_szNodeName, kNodeNameSize));
    out.text(FieldText(firstShown->m_szTrace, kTraceSize));
    return out.take();
}

bool WriteLastSession(const std::string& book, const _fornode* firstShown) {
    // A refused encoding skips the write, so the stored session stays as it was.
    auto bytes = EncodeLastSession(book, firstShown);
    return bytes && foundation::writeUserFile(LastSessionFilePath(), *bytes);
}
