/*
 * Reads the board templates into m_boards and lets the blocks of one selected board stand in for
 * other blocks of the same name. SetCurrentBoard() indexes that board's blocks in m_currentBlocks,
 * and SubstituteBlock() looks them up there. The index holds pointers into m_boards, so the boards
 * may only be replaced after the selection is dropped. GetBoardData() and SetBoardData() carry the
 * memory of the boards as one run of bytes.
 */
#include "model/boards/plugin_boards.h"

#include "model/memory/block_reader.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"
#include "platform/system/files.h"

#include <QDir>

namespace {

PLUGIN_BOARD_INFO readInfo(const TemplateSection& section, const QString& path)
{
    PLUGIN_BOARD_INFO info;
    info.Name = fromTemplateText(section.text("Name"));
    info.MSB = section.integer("MSB");
    info.LSB = section.integer("LSB");
    info.ProductNo = section.integer("ProductNo");
    info.templatePath = path;
    info.VoiceFile = fromTemplateText(section.text("VoiceFile"));
    // ReadBoardTemplate() joins this path to the template's folder. Only a whole part counts:
    // "a/../b" is refused, "a..b" passes.
    requireInTemplate(!info.VoiceFile.split(u'/').contains(u".."), "a voice file lies outside its folder");
    return info;
}

} // namespace

void CPlugInBoardBlk::Load(const QString& editorFolder, const CMidiFormat& formats)
{
    Clear();
    const QDir folder(matchPathCase(editorFolder + "PlugIn"));
    for (const QString& name : entriesEndingIn(folder.path(), u".tpm")) {
        // A template that fails leaves no gap in the numbering: if the second of three fails, the
        // third becomes board 1.
        if (auto board = ReadBoardTemplate(folder.filePath(name), formats))
            m_boards.push_back(std::move(*board));
    }
}

void CPlugInBoardBlk::Clear()
{
    // Must come while the boards still exist: it empties m_currentBlocks, which points into them.
    SetCurrentBoard(NoBoard);
    m_boards.clear();
}

std::optional<PLUGIN_BOARD_DATA> CPlugInBoardBlk::ReadBoardTemplate(const QString& path,
                                                                    const CMidiFormat& formats)
{
    PLUGIN_BOARD_DATA board;
    const bool complete = tryReading([&] {
        const CIniFileJob file(path);
        board.info = readInfo(TemplateSection(file, "PlugInBorad"), path);
        board.blocks = readBlockList(file, formats);
        board.displayStyles = readDisplayTables(file, nullptr);
        board.assignStyles = AssignTables::read(file, nullptr);
        board.voices = readBoardVoices(QFileInfo(path).path() + u'/' + board.info.VoiceFile);
    });
    if (!complete)
        return std::nullopt;
    return board;
}

std::optional<PLUGIN_BOARD_INFO> CPlugInBoardBlk::GetBoardInfo(int board) const
{
    if (!hasElement(m_boards, board))
        return std::nullopt;
    return m_boards[board].info;
}

std::span<BLK> CPlugInBoardBlk::GetBoardBlocks(int board)
{
    return hasElement(m_boards, board) ? m_boards[board].blocks : std::span<BLK>();
}

void CPlugInBoardBlk::SetCurrentBoard(int board)
{
    m_currentBoard = board;
    m_currentBlocks.clear();
    // Of two blocks with one name the first stays. A number without a board yields no blocks, so
    // nothing is substituted.
    for (BLK& block : GetBoardBlocks(board))
        m_currentBlocks.try_emplace(block.name, &block);
}

BLK& CPlugInBoardBlk::SubstituteBlock(BLK& block) const
{
    const auto substitute = m_currentBlocks.find(block.name);
    return substitute != m_currentBlocks.end() ? *substitute->second : block;
}

const DSOBJ* CPlugInBoardBlk::GetDispStyle(int index) const
{
    const PLUGIN_BOARD_DATA* board = elementAt(m_boards, m_currentBoard);
    return board ? elementAt(board->displayStyles, index) : nullptr;
}

int CPlugInBoardBlk::GetBoardDataSize() const
{
    return static_cast<int>(GetBoardData().size());
}

Bytes CPlugInBoardBlk::GetBoardData() const
{
    Bytes image;
    for (const PLUGIN_BOARD_DATA& board : m_boards) {
        for (const BLK& block : board.blocks)
            image.insert(image.end(), block.currentMem.begin(), block.currentMem.end());
    }
    return image;
}

bool CPlugInBoardBlk::SetBoardData(ByteView image)
{
    if (image.empty() || std::ssize(image) != GetBoardDataSize())
        return false;
    for (PLUGIN_BOARD_DATA& board : m_boards) {
        for (BLK& block : board.blocks) {
            // Cuts the image in the order in which GetBoardData() joined it: blocks of 16 and 8
            // bytes take bytes 0 to 15 and 16 to 23. memSize must equal the size of currentMem,
            // from which the total was measured.
            std::ranges::copy(image.first(block.memSize), block.currentMem.begin());
            image = image.subspan(block.memSize);
        }
    }
    return true;
}
