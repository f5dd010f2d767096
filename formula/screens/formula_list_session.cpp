// The list's last position, "FormulasLastSession.sav": read at every data
// load, written by no screen. The module starts with the reset switch on, so
// a load always ends at the books.
#include <span>

#include "foundation/file_system.h"
#include "foundation/user_file.h"
#include "library/module_state.h"
#include "screens/formula_view_controller.h"
#include "store/book_file.h"
#include "store/session_file.h"

namespace {

void setNoNode(_fornode& node) {
    node = _fornode{};
    node.m_nLevelNode = -1;
    node.m_uiNodeType = 0xFFFFFFFFu;
}

// The book name of a damaged file, when it lies whole before the damage.
std::string bookBeforeDamage(const std::vector<std::uint8_t>& bytes, std::size_t damageAt) {
    if (bytes.size() < 4) return {};
    const std::int32_t length = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                                          (static_cast<std::uint32_t>(bytes[3]) << 24));
    if (length <= 0 || length > static_cast<std::int32_t>(kMaxBookNameBytes)) return {};
    const std::size_t end = 4 + static_cast<std::size_t>(length);
    if (end > bytes.size() || end > damageAt) return {};
    return std::string(bytes.begin() + 4, bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

bool FormulaViewController::loadLastSession() {
    setNoNode(m_Node);
    FormulaModuleState& state = formulaModuleState();
    const SessionLayout layout = state.m_bResetLastSession ? SessionLayout::Path : SessionLayout::Node;
    // Through the one reader: what cannot be read in the file's place, or a
    // session that does not read whole, is set aside and told; the book
    // named before the damage is still taken.
    std::vector<std::uint8_t> bytes;
    LastSession session;
    ReadReport report;
    const foundation::UserFileBytes file =
        foundation::readUserFile(LastSessionFilePath(), [&](std::span<const std::uint8_t> read) {
            bytes.assign(read.begin(), read.end());
            report = ReadLastSession(read, layout, session);
            return report.ok();
        });
    if (file.status != foundation::UserFileStatus::Read && file.status != foundation::UserFileStatus::Damaged)
        return false;
    if (!report.ok()) session.book = bookBeforeDamage(bytes, report.offset);

    if (state.m_bResetLastSession) {
        state.m_vecOpenPath.clear();
        state.m_strCurrentBook.clear();
        return true;
    }
    if (!session.book.empty()) state.m_strCurrentBook = session.book;
    if (report.ok() && session.hasNode) {
        m_Node.m_uiNodeType = session.node.m_uiNodeType;
        m_Node.m_nLevelNode = session.node.m_nLevelNode;
        std::copy(std::begin(session.node.m_szNodeName), std::end(session.node.m_szNodeName),
                  std::begin(m_Node.m_szNodeName));
        std::copy(std::begin(session.node.m_szTrace), std::end(session.node.m_szTrace), std::begin(m_Node.m_szTrace));
    }
    return true;
}

bool FormulaViewController::saveCurrentSession() {
    std::fputs("\nSession saved.", stdout);
    std::fflush(stdout);
    FormulaModuleState& state = formulaModuleState();
    return WriteLastSession(state.m_strCurrentBook, state.m_vecShownNodes.empty() ? nullptr : &state.m_vecShownNodes.front());
}
