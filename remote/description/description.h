#pragma once

// What a front-panel description says, as plain data. Its entries name each other by numbers that nothing
// has checked: look them up with elementAt(). docs/front_panel.md describes the file.

#include "model/midi/address.h"

#include <QString>

#include <optional>
#include <string>
#include <variant>
#include <vector>

inline constexpr int KeyCount = 61;
inline constexpr int StripCount = 8;
/// In a bank, strip or key condition.
inline constexpr int Any = -1;

/// The way to a window: the number of a tree, then of a child at each level.
using Route = std::vector<int>;
inline constexpr std::size_t DeepestRoute = 15;

enum class SpecialFunction : int {
    None = 0,
    ParamSelect = 17,
    PartMatch = 32,
    VoiceSelect = 33,
    BankSelect = 34,
    PartCheck = 35,
    PartInsertSw = 37,
};

/// A parameter, and how the front panel reads and edits it.
struct PARAM_REF {
    PRM_ADDRESS parameter;
    SpecialFunction function = SpecialFunction::None;
    int argument = 0;
};

struct CONST_STR_INFO {
    int bank = Any;
    int field = 0;
    QString text;
};

/// A field of the display that shows a parameter.
struct VARIA_STR_INFO {
    int bank = Any;
    int knob = 0;
    bool toggle = false;
    int field = 0;
    int cells = 0;
    PARAM_REF reference;
    int mask = -1;
    int style = -1;
    /// `text` stands in for the value or, in a parameter window, for the name.
    bool fixed = false;
    QString text;
};

/// Is shown in every bank.
using PARAM_STR_INFO = VARIA_STR_INFO;

/// A window whose two pages are laid out freely, usually with one field for each strip.
struct DISP_MODE_WINDOW {
    struct Page {
        std::vector<CONST_STR_INFO> constants;
        std::vector<VARIA_STR_INFO> variables;
    };

    Page values;
    Page names;
};

/// A window of names over values, or of a title over names.
struct PARAM_WINDOW {
    CONST_STR_INFO title;
    std::vector<PARAM_STR_INFO> lines;
};

enum class WindowFormat : int { Unknown = -1, DispMode = 0, Param = 1 };

struct WINDOW_INFO {
    std::string name;
    WindowFormat format = WindowFormat::Unknown;
    std::vector<Bytes> enterMessages;
    std::vector<Bytes> leaveMessages;
    /// Empty if the window's section could not be read.
    std::variant<std::monostate, DISP_MODE_WINDOW, PARAM_WINDOW> record;
};

/// A leaf, which is a window, or a node with children.
struct windowTreeStruct {
    std::optional<int> window;
    std::vector<windowTreeStruct> children;
    /// The child at which shifted paging stops.
    std::optional<int> dispShiftNum;
};

struct TOP_WINDOW_TREE {
    /// The editor window that the tree stands for.
    int selector = 0;
    /// The trees of a group share their place: changing between them keeps the page.
    int group = 0;
    /// The state of the mode key, 0 or 1, in which the tree serves its channel.
    int modeKey = 0;
    int strip = Any;
    int bank = Any;
    windowTreeStruct root;
};

struct KEY_ON_JUMP_INFO {
    int modeKey = Any;
    int key = 0;
    int heldKey = Any;
    Route route;
};

struct KNOB_COMB_INFO {
    int key = 0;
    int encoder = 0;
};

/// A field's display address on the upper and on the lower line.
using LCD_ADDR_LIST = std::array<std::uint8_t, 2>;

/// The volumes of a strip's part in the first and in the second bank.
using FADER_ADDR_INFO = std::array<PRM_ADDRESS, 2>;

struct DISP_STYLE {
    int value = 0;
    QString text;
};

struct PARAM_SELECT_CATEGORY_DATA {
    QString name;
    QString shortName;
    int minimum = 0;
    int maximum = 0;
    int styleTable = 0;

    bool holds(int value) const { return minimum <= value && value <= maximum; }
};

struct SurfaceDescription {
    /// False if any section was faulty. What was read up to each fault is there all the same.
    bool complete = false;

    std::vector<Bytes> initItems;
    /// By key function.
    std::vector<std::uint8_t> keyNotes;
    std::vector<int> encoderIds;
    std::vector<KNOB_COMB_INFO> knobs;
    int bankCount = 1;
    std::vector<FADER_ADDR_INFO> faders;
    std::optional<PRM_ADDRESS> masterFader;

    std::vector<LCD_ADDR_LIST> fields;
    /// In milliseconds.
    int displayTime = 0;
    /// A field without a valid value shows the text, padded with the character.
    QString invalidText;
    QChar invalidChar = u' ';
    std::vector<std::vector<DISP_STYLE>> styles;
    std::vector<int> masks;
    std::vector<std::vector<PARAM_SELECT_CATEGORY_DATA>> categoryTables;

    /// The positions in this list are also the groups of trees.
    std::vector<WindowFormat> formats;
    std::vector<WINDOW_INFO> windows;
    std::vector<TOP_WINDOW_TREE> trees;
    Route initialRoute;
    std::vector<KEY_ON_JUMP_INFO> jumps;
};

/// A warning box that is due to the user.
struct RemoteError {
    QString caption;
    QString text = "ERROR";
};

/// Reads the folder's description of that surface model, and its parts.ini. Appends what is wrong to
/// `errors`.
SurfaceDescription MakeList(const QString& folder, const QString& model, std::vector<RemoteError>& errors);
