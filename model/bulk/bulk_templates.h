#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>
#include <vector>

class CMidiFormat;

/// The addresses that a voice's header or footer may have.
struct FramePattern {
    int midiType = 0;
    MidiAddress exact; ///< what is sent, and what counts in the bytes where `low` equals `high`
    MidiAddress low;
    MidiAddress high;

    bool matches(const MidiAddress& address) const;
};

/// A pattern by which a header or footer is recognised, and the voice that it names.
struct HEADERCTR {
    FramePattern pattern;
    int voiceByte = 0; ///< the address byte that counts the voices up from `low`
    int bank = 0;
};

/// An address, or a run of addresses in each byte where `from` lies below `to`.
struct BULKOUTITEM_DATA {
    int midiType = 0;
    MidiAddress address;
    MidiAddress from;
    MidiAddress to;

    std::vector<PRM_ADDRESS> addresses() const;
};

/// All that is sent for one voice, or for each voice of a bank.
struct BULKOUTITEM {
    int LibCateNo = 0; ///< the bank that the voices come from; item list only
    int blkSize = 0;
    bool BulkControlSend = true; ///< each voice has a header and a footer
    FramePattern header;
    FramePattern footer;
    std::vector<BULKOUTITEM_DATA> blocks;
    std::vector<BULKOUTITEM_DATA> parameterChanges; ///< follow the footer; current list only
};

/// Banks that are transmitted together.
struct BULKOUT {
    QString name;
    std::vector<int> items; ///< indexes of the item list
    std::optional<FramePattern> multiHeader;
    std::optional<FramePattern> multiFooter;
};

struct BULKREQ_DATA {
    BULKOUTITEM_DATA range;
    bool framed = false; ///< each answer is a voice between header and footer, not a single message
};

/// What is requested in one go: the multi, some banks, the presets.
struct BULKREQ {
    QString name;
    std::vector<BULKREQ_DATA> items;
};

struct RequestList {
    int timeOut = 0;
    int waitTime = 0;
    std::vector<BULKREQ> entries;
};

struct EDITBUFFSEL_DATA {
    PRM_ADDRESS address;
    Bytes data;
    int assignRule = -1;
};

/// The messages that prepare the instrument's edit buffer for a voice.
struct EDITBUFFSEL {
    int waitTime = 0;
    std::vector<EDITBUFFSEL_DATA> messages;
};

/// The bulk protocol of one memory map, as its template describes it. Every MIDI type, bank and item index
/// in here exists.
struct BulkTemplates {
    /// What picks the entry of `editBufferSelections`. With any other value there is no selection.
    enum class SelectionMode { ByKind = 0, ByBank = 1 };

    std::vector<HEADERCTR> headers;
    std::vector<HEADERCTR> footers;
    RequestList requests;
    std::vector<BULKOUT> outList;
    std::vector<BULKOUTITEM> itemList;
    std::vector<BULKOUTITEM> currentList; ///< by kind of voice
    std::vector<EDITBUFFSEL> editBufferSelections;
    SelectionMode selectionMode = SelectionMode::ByKind;
    int multipleWaitTime = 0;
    QString presetFile;
    int presetExplanation = 0;
    RequestList presetRequests;
};

std::optional<BulkTemplates> readBulkTemplates(const QString& templatePath, const CMidiFormat& formats,
                                               int bankCount);
