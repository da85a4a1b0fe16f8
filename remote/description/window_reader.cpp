// DescriptionReader: the windows, their lines, and the trees in which they hang.

#include "model/templates/element_at.h"
#include "remote/description/description_reader.h"

namespace {

/// Sections may be named many times over, so a short file can describe a tree that no memory holds.
constexpr int MostTreeNodes = 65536;

constexpr std::string_view Commas = DescriptionSection::Commas;

CONST_STR_INFO ReadConstLine(std::string_view item)
{
    Tokens fields(item, Commas);
    return {fields.integer(), fields.integer(), fields.GetNextTokenString()};
}

PARAM_STR_INFO ReadParamLine(Tokens fields, int midiType)
{
    PARAM_STR_INFO line;
    line.knob = fields.integer();
    line.toggle = fields.integer() != 0;
    line.field = fields.integer();
    line.cells = fields.integer();
    line.reference.parameter = {midiType, fields.address(SurfaceAddressLength)};
    const int functionWord = fields.hex();
    line.reference.function = static_cast<SpecialFunction>(functionWord >> 16);
    line.reference.argument = static_cast<std::int16_t>(functionWord);
    line.mask = fields.integer();
    line.style = fields.integer();
    line.fixed = fields.integer() != 0;
    line.text = fields.GetNextTokenString();
    return line;
}

VARIA_STR_INFO ReadVariaLine(std::string_view item, int midiType)
{
    Tokens fields(item, Commas);
    const int bank = fields.integer();
    VARIA_STR_INFO line = ReadParamLine(fields, midiType);
    line.bank = bank;
    return line;
}

DISP_MODE_WINDOW::Page readPage(const DescriptionSection& section, int midiType)
{
    const int constantCount = section.count("ConstantSize");
    const int variableCount = section.count("VariableSize");
    DISP_MODE_WINDOW::Page page;
    section.forEachItem({"ConstantSize", 0, constantCount},
                        [&](std::string_view item) { page.constants.push_back(ReadConstLine(item)); });
    section.forEachItem({"VariableSize", 1, variableCount}, [&](std::string_view item) {
        page.variables.push_back(ReadVariaLine(item, midiType));
    });
    return page;
}

/// The enter and the leave messages take one occurrence each of their keys.
constexpr int MessageLists = 2;

/// Keys of a page whose header was lost, so that they stand in the window's own section.
bool holdsPageLines(const DescriptionSection& window)
{
    if (window.has("ConstantSize") || window.has("VariableSize"))
        return true;
    for (int number = 0; window.occurrences(number) > 0; ++number) {
        if (window.occurrences(number) > MessageLists)
            return true;
    }
    return false;
}

/// `windows` are the sections of all windows. A window's pages are its own when a section named like one, or
/// one that holds a page's sizes, stands before the next window's section; a window without any shares the
/// next pages that follow it.
DISP_MODE_WINDOW ReadDispModeWindow(const DescriptionSection& section, int midiType,
                                    std::span<const std::string_view> windows)
{
    constexpr std::string_view pages[] = {"DispModeValue", "DispModeName"};
    constexpr std::string_view pageSizes[] = {"ConstantSize", "VariableSize"};
    const bool hasOwnPages = section.isFollowedByOneLike(pages, windows);
    if (!hasOwnPages && holdsPageLines(section)) {
        // Where the headers are there but damaged, that is what the user is told.
        section.rejectDamaged("DispModeValue");
        section.reportMissing("DispModeValue");
    }
    // Pages under headers misspelt beyond case: they are looked for among the window's own sections, where
    // they are not found, so that the next window's do not show in their place.
    const bool hasMisnamedPages = !hasOwnPages && section.isFollowedByOneHolding(pageSizes, windows);
    const auto bounds = hasOwnPages || hasMisnamedPages ? windows : std::span<const std::string_view>();
    DISP_MODE_WINDOW window;
    window.values = readPage(section.subSection("DispModeValue", bounds), midiType);
    window.names = readPage(section.subSection("DispModeName", bounds), midiType);
    return window;
}

PARAM_WINDOW ReadParamWindow(const DescriptionSection& section, int midiType)
{
    PARAM_WINDOW window;
    Tokens title(section.text("ConstantStr"), Commas);
    window.title = {Any, title.GetNextTokenIntOrZero(), title.GetNextTokenString()};
    section.forEachItem({"ParamSize"}, [&](std::string_view item) {
        window.lines.push_back(ReadParamLine(Tokens(item, Commas), midiType));
    });
    return window;
}

WINDOW_INFO readWindow(const DescriptionSection& section, WINDOW_INFO window,
                       std::span<const std::string_view> windows)
{
    const int midiType = section.integer("MidiFormat");
    const int enterCount = section.count("SendMsg1Size");
    // The second size only tells whether there is a second list.
    const int leaveCount = section.count("SendMsg2Size") != 0 ? enterCount : 0;
    section.forEachItem({"SendMsg1Size", 0, enterCount}, [&](std::string_view item) {
        window.enterMessages.push_back(readInitMessage(item));
    });
    section.forEachItem({"SendMsg2Size", 1, leaveCount}, [&](std::string_view item) {
        window.leaveMessages.push_back(readInitMessage(item));
    });

    if (window.format == WindowFormat::DispMode)
        window.record = ReadDispModeWindow(section, midiType, windows);
    else
        window.record = ReadParamWindow(section, midiType);
    return window;
}

} // namespace

void DescriptionReader::ReadWindowList()
{
    section("WindowList").forEachItem([this](std::string_view item) {
        Tokens fields(item, DescriptionSection::Separators);
        WINDOW_INFO window;
        window.format =
            copyOfElement(m_description.formats, fields.integer()).value_or(WindowFormat::Unknown);
        window.name = fields.GetNextToken();
        m_description.windows.push_back(std::move(window));
    });
}

void DescriptionReader::ReadWindowSections()
{
    // Copies, since reading a window replaces its record and so its name.
    std::vector<std::string> copies;
    for (const WINDOW_INFO& window : m_description.windows)
        copies.push_back(window.name);
    const std::vector<std::string_view> names(copies.begin(), copies.end());
    for (WINDOW_INFO& window : m_description.windows) {
        if (window.format != WindowFormat::DispMode && window.format != WindowFormat::Param)
            continue;
        if (window.name.empty())
            throw DescriptionFault();
        window = readWindow(section(window.name), window, names);
    }
}

void DescriptionReader::ReadWindowTreeList()
{
    section("WindowTreeList").forEachItem([this](std::string_view item) {
        Tokens fields(item, DescriptionSection::Separators);
        TOP_WINDOW_TREE tree;
        const int selectorByte = fields.integer() & 0xFF;
        tree.selector = selectorByte < 0x80 ? selectorByte : selectorByte - 0x100;
        const std::string_view name = fields.text();
        tree.group = fields.integer();
        tree.modeKey = fields.integer();
        tree.strip = fields.integer();
        tree.bank = fields.integer();
        tree.root.children = buildBranch(name, {}, name).children;
        m_description.trees.push_back(std::move(tree));
    });
}

windowTreeStruct DescriptionReader::buildBranch(std::string_view name,
                                                const std::vector<std::string_view>& above,
                                                std::string_view blamed)
{
    windowTreeStruct branch;
    if (!attempt([&] { branch = BuildWindowTree(name, above); }))
        throw DescriptionFault{
            QString("Cannot build a Window-Tree...\n SECTION [%1]").arg(fromTemplateText(blamed))};
    return branch;
}

windowTreeStruct DescriptionReader::BuildWindowTree(std::string_view name,
                                                    std::vector<std::string_view> above)
{
    const bool holdsItself = indexOfElement(above, name).has_value();
    if (name.empty() || holdsItself || above.size() >= DeepestRoute || ++m_treeNodes > MostTreeNodes)
        throw DescriptionFault();

    const DescriptionSection list = section(name);
    windowTreeStruct node;
    if (!list.has("Size")) {
        node.window = indexOfElement(m_description.windows, name, &WINDOW_INFO::name);
        if (!node.window)
            throw DescriptionFault{QString("[%1] is not registered with [WindowList]...").arg(list.name())};
        return node;
    }
    const int size = list.find("Size").value_or(0);
    if (size < 0) {
        throw DescriptionFault{QString("A value of \"Size\" is a minus...(%1) : [%2]\n")
                                   .arg(QString::number(size), list.name())};
    }

    above.push_back(name);
    list.forEachItem({.verb = "was"}, [&](std::string_view child) {
        node.children.push_back(buildBranch(child, above, name));
    });
    if (const auto shift = list.find("DispShiftNum"); shift != -1)
        node.dispShiftNum = shift;
    return node;
}
