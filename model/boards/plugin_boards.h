#pragma once

#include "model/boards/board_voices.h"
#include "model/memory/block.h"
#include "model/styles/assign_styles.h"
#include "model/styles/display_styles.h"

#include <QHashFunctions>

class CMidiFormat;

struct PLUGIN_BOARD_INFO {
    QString Name;
    std::uint8_t MSB = 0;
    std::uint8_t LSB = 0;
    std::uint8_t ProductNo = 0;
    QString templatePath;
    QString VoiceFile;

    /// The data with which a parameter names this board.
    Bytes identity() const { return {MSB, LSB, ProductNo}; }
};

struct PLUGIN_BOARD_DATA {
    PLUGIN_BOARD_INFO info;
    std::vector<BLK> blocks;
    std::vector<DSOBJ> displayStyles;
    AssignTables assignStyles;
    BoardVoices voices;
};

/// The instrument's optional boards, each described by a template in the folder "PlugIn". Owned by a memory
/// map. A number that names no board counts as none.
class CPlugInBoardBlk {
public:
    static constexpr int NoBoard = -1;

    /// Largest template first. A board that cannot be read is left out. `editorFolder` ends in a slash.
    void Load(const QString& editorFolder, const CMidiFormat& formats);
    void Clear();
    static std::optional<PLUGIN_BOARD_DATA> ReadBoardTemplate(const QString& path,
                                                              const CMidiFormat& formats);

    int GetBoardCount() const { return static_cast<int>(m_boards.size()); }
    const std::vector<PLUGIN_BOARD_DATA>& boards() const { return m_boards; }
    std::optional<PLUGIN_BOARD_INFO> GetBoardInfo(int board) const;
    std::span<BLK> GetBoardBlocks(int board);

    void SetCurrentBoard(int board);
    int currentBoard() const { return m_currentBoard; }
    /// The selected board's block of the same name, or else `block` itself.
    BLK& SubstituteBlock(BLK& block) const;
    /// A table style of the selected board, or null.
    const DSOBJ* GetDispStyle(int index) const;

    // The current memory of all blocks of all boards, as one image.
    int GetBoardDataSize() const;
    Bytes GetBoardData() const;
    /// False, with nothing written, if the image is empty or of another size.
    bool SetBoardData(ByteView image);

private:
    std::vector<PLUGIN_BOARD_DATA> m_boards;
    int m_currentBoard = NoBoard;
    std::unordered_map<QString, BLK*> m_currentBlocks;
};
