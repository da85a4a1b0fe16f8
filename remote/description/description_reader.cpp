// Choosing the description, and reading the sections that describe the device and its texts.

#include "remote/description/description_reader.h"

#include "platform/system/files.h"

#include <QDir>

namespace {

// Nine: one for each strip and one more. ReadFaderIDList() accepts exactly this many.
constexpr int FaderCount = StripCount + 1;
/// A part's number has to fit into an address byte.
constexpr int MostBanks = 128 / StripCount;
// In bytes, as the item itself states its length.
constexpr int ShortestMessage = 3;
constexpr int CategoryTableCount = 9;

constexpr std::string_view Commas = DescriptionSection::Commas;
constexpr std::string_view Separators = DescriptionSection::Separators;

/// A digit for each level, with one character between two levels.
Route readRoute(std::string_view text)
{
    // Takes every second character, so "0-2-1" gives {0, 2, 1}. Empty text gives an empty route,
    // and levels past DeepestRoute are dropped. The digits are not checked against any tree here.
    Route route;
    for (std::size_t i = 0; i < text.size() && route.size() < DeepestRoute; i += 2)
        route.push_back(text[i] - '0');
    return route;
}

/// Nothing unless the value is a whole decimal number from 0 up.
std::optional<int> readCount(std::string_view value)
{
    bool isNumber = false;
    // toInt() leaves isNumber false for empty text, trailing letters and overflow, so " 12 " gives
    // 12 while "12x", "" and "-1" give nothing.
    const int number = QByteArray(value.data(), std::ssize(value)).trimmed().toInt(&isNumber);
    return isNumber && number >= 0 ? std::optional(number) : std::nullopt;
}

std::uint8_t readHexByte(Tokens& fields)
{
    // Keeps the low eight bits. The call also moves `fields` on, so two calls in a row read two
    // successive values.
    return static_cast<std::uint8_t>(fields.hex());
}

std::vector<std::vector<PARAM_SELECT_CATEGORY_DATA>> ReadParamSelectType(const QString& path)
{
    std::vector<std::vector<PARAM_SELECT_CATEGORY_DATA>> tables;
    CIniFileJob file(path);
    // Stopping at the first number without a section keeps a table's index one below its section's
    // number: ParamSelectType3 is tables[2].
    for (int n = 1; n <= CategoryTableCount && file.SelectSection("ParamSelectType" + std::to_string(n));
         ++n) {
        auto& table = tables.emplace_back();
        const int count = file.ReadInt("CategoryNum").value_or(0);
        for (int item = 0; item < count; ++item) {
            // Items are numbered from 1 here, but from 0 in forEachItem().
            auto fields = file.readTokens(item + 1);
            // A missing item ends the whole read without a report. The current table keeps the
            // entries it has, and later sections are not looked at.
            if (!fields)
                return tables;
            // A braced list is evaluated from left to right, which matches the tokens to the
            // structure's fields. Arguments of an ordinary function call would have no such order.
            table.push_back({fields->GetNextTokenString(), fields->GetNextTokenString(),
                             fields->GetNextTokenIntOrZero(), fields->GetNextTokenIntOrZero(),
                             fields->GetNextTokenIntOrZero()});
        }
    }
    return tables;
}

} // namespace

// Tries the folder's .tpr files in turn and reads in full only the first that supports the model.
// Errors from the files tried before it stay in `errors`. If none fits, the caller gets an empty
// description with `complete` false.
SurfaceDescription MakeList(const QString& folder, const QString& model, std::vector<RemoteError>& errors)
{
    const QDir directory(matchPathCase(folder));
    for (const QString& name : entriesEndingIn(directory.path(), u".tpr")) {
        DescriptionReader reader(directory.filePath(name), errors);
        if (!reader.IsSupportedFile(model))
            continue;
        SurfaceDescription description = reader.readAll();
        // Read after readAll() has set `complete`, which therefore says nothing about these
        // tables.
        description.categoryTables = ReadParamSelectType(directory.filePath("parts.ini"));
        return description;
    }
    errors.push_back({model, "Not support"});
    return {};
}

// An item is a byte count followed by hex digits. A count that is too small or reads as 0, or
// digits that do not convert, give an empty message instead of a fault.
Bytes readInitMessage(std::string_view item)
{
    Tokens fields(item, Commas);
    const int count = fields.GetNextTokenIntOrZero();
    return count < ShortestMessage ? Bytes() : HexToBytes(fields.GetNextToken(), count).value_or(Bytes());
}

// Throws if the section is absent, so a constructed object has its section selected and the other
// methods need not check for that.
DescriptionSection::DescriptionSection(const CIniFileJob& file, std::string_view name)
    : m_reader(file)
    , m_name(fromTemplateText(name))
{
    if (!m_reader.SelectSection(name))
        throw DescriptionFault{QString("A section is not found... : [%1]\n").arg(m_name)};
}

// Finds a section that belongs to this one: it has to come after this section's header and before
// one of `bounds`. The result keeps this section's m_name, so its messages name both sections, and
// a search made from it starts at the owner again.
DescriptionSection DescriptionSection::subSection(const char* name,
                                                  std::span<const std::string_view> bounds) const
{
    // If this section's own header of the sub-section were damaged or misspelt, a later one would do.
    DescriptionSection sub = *this;
    const std::string after = m_name.toLatin1().toStdString();
    // Has to come before the search, which would pass over a damaged header and settle on a later
    // section of the same name.
    rejectDamaged(name);
    // Without any such section further on, the name is reported as a missing keyword. One that
    // exists but lies past the bounds is reported below as a missing section.
    if (!sub.m_reader.SelectSection(name, after))
        reportMissing(name);
    if (!sub.m_reader.SelectSectionBefore(name, after, bounds))
        throw DescriptionFault{QString("A section is not found... : [%1]\n").arg(name)};
    sub.m_subName = name;
    return sub;
}

void DescriptionSection::rejectDamaged(const char* name) const
{
    if (m_reader.IsDamagedBefore(name, m_name.toLatin1().toStdString()))
        throw DescriptionFault{QString("A section is not found... : [%1]\n").arg(name)};
}

// Looks only past this section's own name, so one that belongs to an earlier section does not
// count.
bool DescriptionSection::isFollowedByOneLike(std::span<const std::string_view> names,
                                             std::span<const std::string_view> bounds) const
{
    return m_reader.HasSectionLikeBefore(names, m_name.toLatin1().toStdString(), bounds);
}

bool DescriptionSection::isFollowedByOneHolding(std::span<const std::string_view> keys,
                                                std::span<const std::string_view> bounds) const
{
    return m_reader.HasSectionHoldingBefore(keys, m_name.toLatin1().toStdString(), bounds);
}

// Never returns, which is why text() may use its value right after calling this.
void DescriptionSection::reportMissing(const char* key) const
{
    throw DescriptionFault{QString("Keyword \"%1\" is not found...\n%2").arg(key, place())};
}

QString DescriptionSection::place() const
{
    const QString section = "SECTION [" + m_name + ']';
    return m_subName.isEmpty() ? section : section + " - SUB SECTION [" + m_subName + ']';
}

std::string_view DescriptionSection::text(const char* key) const
{
    const auto value = m_reader.ReadString(key);
    if (!value)
        reportMissing(key);
    return *value;
}

int DescriptionSection::integer(const char* key) const
{
    // Called only for its fault when the key is absent. A key that is there but holds no number
    // gives 0, so callers for whom 0 is wrong have to reject it themselves.
    text(key);
    return find(key).value_or(0);
}

// Stricter than integer(): text that is no number, or a negative one, is a fault, and the message
// quotes the value as it is written in the file.
int DescriptionSection::count(const char* key) const
{
    const std::string_view value = text(key);
    const auto number = readCount(value);
    if (!number)
        rejectNumber(key, fromTemplateText(value).trimmed());
    return *number;
}

void DescriptionSection::rejectNumber(const char* key, int value) const
{
    rejectNumber(key, QString::number(value));
}

void DescriptionSection::rejectNumber(const char* key, const QString& value) const
{
    throw DescriptionFault{QString("Number of \"%1\" is not right...(%2)\n%3").arg(key, value, place())};
}

// Hands the items numbered 0 to count - 1 to `read` in that order. The first one that is missing
// or cannot be read ends the list with a fault, but what `read` stored for the items before it
// stays. With a count of 0 nothing is read and nothing is wrong.
void DescriptionSection::forEachItem(const List& list, const ItemReader& read) const
{
    // A count given by the caller goes before the one in the file; countKey then serves only the
    // message.
    const int count = list.count ? *list.count : this->count(list.countKey);
    for (int number = 0; number < count; ++number) {
        const auto item = m_reader.ReadString(number, list.occurrence);
        if (!item || !tryReading([&] { read(*item); })) {
            throw DescriptionFault{QString("This number %1 not found...\n %2 - ITEM [%3] - NUMBER [%4]")
                                       .arg(list.verb, place(), list.countKey, QString::number(number))};
        }
    }
}

void DescriptionSection::readOnlyItem(const ItemReader& read) const
{
    // As written, since a value that is no number would otherwise be shown as 0.
    if (const std::string_view size = text("Size"); readCount(size) != 1) {
        throw DescriptionFault{QString("A value of \"Size\" must be 1, but becomes %1...\n%2")
                                   .arg(fromTemplateText(size).trimmed(), place())};
    }
    forEachItem(read);
}

DescriptionReader::DescriptionReader(const QString& path, std::vector<RemoteError>& errors)
    : m_file(path)
    , m_errors(errors)
{
}

// Turns a DescriptionFault into an entry in m_errors and a result of false, so that one faulty
// section does not stop the reading of the others. Other exceptions pass through.
bool DescriptionReader::attempt(const std::function<void()>& read)
{
    try {
        read();
        return true;
    } catch (const DescriptionFault& fault) {
        // A fault without a caption still counts as a failure but adds no box of its own.
        if (!fault.caption.isEmpty())
            m_errors.push_back({fault.caption});
        return false;
    }
}

// True if the model's name starts with one of the items under [Support], so an item "AB" covers a
// model "AB2". A fault is reported and leaves the answer false.
bool DescriptionReader::IsSupportedFile(const QString& model)
{
    bool supported = false;
    attempt([&] {
        // A copy, so that selecting a section here leaves m_file as it was.
        CIniFileJob file = m_file;
        if (!file.SelectSection("Support"))
            throw DescriptionFault{"A section was not found... : [Support]\n"};
        const auto size = file.ReadString("Size");
        if (!size)
            throw DescriptionFault{"Keyword \"Size\" was not found...\nSECTION [Support]"};
        const auto count = readCount(*size);
        if (!count) {
            throw DescriptionFault{QString("Number of \"Size\" is not right...(%1)\nSECTION [Support]")
                                       .arg(fromTemplateText(*size).trimmed())};
        }
        // Ends at the first match; a gap in the numbers after it goes unnoticed.
        for (int number = 0; number < *count && !supported; ++number) {
            const auto item = file.ReadString(number);
            if (!item) {
                throw DescriptionFault{
                    QString("This number was not found...\n SECTION [Support] - ITEM [Size] - NUMBER [%1]")
                        .arg(number)};
            }
            supported = model.startsWith(fromTemplateText(*item));
        }
    });
    return supported;
}

// Runs all the readers even when some fail. Call it once for each DescriptionReader, since the
// result is moved out of m_description.
SurfaceDescription DescriptionReader::readAll()
{
    // A reader's position is the number by which its failure is reported.
    static constexpr std::array Readers{
        &DescriptionReader::ReadInitItem,           &DescriptionReader::ReadKeyIDList,
        &DescriptionReader::ReadFaderIDList,        &DescriptionReader::ReadEncoderIDList,
        &DescriptionReader::ReadBankGroup,          &DescriptionReader::ReadLcdAddrStruct,
        &DescriptionReader::ReadWindowFormat,       &DescriptionReader::ReadFaderMasterValueDisplay,
        &DescriptionReader::ReadWindowList,         &DescriptionReader::ReadWindowTreeList,
        &DescriptionReader::ReadWindowSections,     &DescriptionReader::ReadFaderValueDisplay,
        &DescriptionReader::ReadDisplayTime,        &DescriptionReader::ReadKeyOnJump,
        &DescriptionReader::ReadKnobCombination,    &DescriptionReader::ReadInvalidChar,
        &DescriptionReader::ReadInitDispWindowTree, &DescriptionReader::ReadDispStyleList,
        &DescriptionReader::ReadBitMaskPattern,
    };
    // Kept apart so that the numbered messages follow the detailed ones, which attempt() puts into
    // m_errors at once. Positions count from 0: a fault in ReadKeyIDList() ends in "- 1".
    std::vector<RemoteError> failures;
    for (std::size_t position = 0; position < Readers.size(); ++position) {
        if (!attempt([&] { (this->*Readers[position])(); }))
            failures.push_back({QString("CRemoteCtrlMng::MakeList - %1").arg(position)});
    }
    m_errors.insert(m_errors.end(), failures.begin(), failures.end());
    // A faulty single style is caught within ReadDispStyleList() and does not count here.
    m_description.complete = failures.empty();
    return std::move(m_description);
}

// For lists whose length the device fixes. A size that is no number reads as 0 and is refused
// along with every other wrong one.
DescriptionSection DescriptionReader::idList(const char* name, const char* kind, int count) const
{
    DescriptionSection list = section(name);
    if (list.integer("Size") != count) {
        throw DescriptionFault{QString("Number of %1 ID is not right.\nYou must register %2 ID by all means.")
                                   .arg(kind, QString::number(count))};
    }
    return list;
}

void DescriptionReader::ReadInitItem()
{
    // The list under "Plugin" is never due: the description is read before the host is asked about the
    // surface.
    section(section("InitItem").text("Standalone")).forEachItem([this](std::string_view item) {
        // An unusable message is stored as an empty one, so the later messages keep their
        // positions.
        m_description.initItems.push_back(readInitMessage(item));
    });
}

void DescriptionReader::ReadKeyIDList()
{
    // The order of the items matters: an item's number is the key function whose note it gives.
    idList("KeyIDList", "KEY", KeyCount).forEachItem([this](std::string_view item) {
        Tokens fields(item);
        m_description.keyNotes.push_back(readHexByte(fields));
    });
}

void DescriptionReader::ReadFaderIDList()
{
    // Only checked: a fader is known by its MIDI channel.
    idList("FaderIDList", "FADER", FaderCount).forEachItem([](std::string_view item) { Tokens(item).hex(); });
}

void DescriptionReader::ReadEncoderIDList()
{
    idList("EncoderIDList", "ENCODER", StripCount).forEachItem([this](std::string_view item) {
        Tokens fields(item);
        m_description.encoderIds.push_back(readHexByte(fields));
    });
}

void DescriptionReader::ReadBankGroup()
{
    const DescriptionSection banks = section("BankGroup");
    const int count = banks.count("Size");
    // From 1 to 16 banks: 16 banks of 8 strips make 128 parts, numbered 0 to 127. After a fault
    // bankCount keeps its default of 1.
    if (count < 1 || count > MostBanks)
        banks.rejectNumber("Size", count);
    m_description.bankCount = count;
}

void DescriptionReader::ReadLcdAddrStruct()
{
    section("LcdAddrStruct").forEachItem([this](std::string_view item) {
        Tokens fields(item, Commas);
        // The address on the upper line comes first, then the one on the lower line.
        m_description.fields.push_back({readHexByte(fields), readHexByte(fields)});
    });
}

void DescriptionReader::ReadWindowFormat()
{
    section("WindowFormat").forEachItem([this](std::string_view item) {
        // The number is not checked. Any int may be cast to this enumeration, so a format other
        // than 0 or 1 is stored as it stands and matches no named one but Unknown, which is -1.
        m_description.formats.push_back(static_cast<WindowFormat>(Tokens(item).integer()));
    });
}

void DescriptionReader::ReadFaderMasterValueDisplay()
{
    const DescriptionSection master = section("FaderMasterValueDisplay");
    // Stands once for the section, while the address comes from the item.
    const int midiType = master.integer("MidiFormat");
    master.readOnlyItem([&](std::string_view item) {
        m_description.masterFader = {midiType, Tokens(item).address(SurfaceAddressLength)};
    });
}

void DescriptionReader::ReadFaderValueDisplay()
{
    const DescriptionSection faders = section("FaderValueDisplay");
    const int midiType = faders.integer("MidiFormat");
    faders.forEachItem([&](std::string_view item) {
        Tokens fields(item, Separators);
        // One item for each strip, with the address for the first bank before that for the second.
        // Both share the section's MIDI type.
        m_description.faders.push_back({PRM_ADDRESS{midiType, fields.address(SurfaceAddressLength)},
                                        PRM_ADDRESS{midiType, fields.address(SurfaceAddressLength)}});
    });
}

void DescriptionReader::ReadDisplayTime()
{
    const DescriptionSection display = section("DisplayTime");
    const int time = display.integer("Time");
    // Also catches a value that is no number, which integer() gives as 0; the message then shows
    // 0.
    if (time < 1)
        display.rejectNumber("Time", time);
    m_description.displayTime = time;
}

void DescriptionReader::ReadKeyOnJump()
{
    section("KeyOnJump").forEachItem([this](std::string_view item) {
        Tokens fields(item, Commas);
        // In the order mode key, key, held key and route. A -1 for the mode key or the held key
        // stands for Any.
        m_description.jumps.push_back(
            {fields.integer(), fields.integer(), fields.integer(), readRoute(fields.text())});
    });
}

void DescriptionReader::ReadKnobCombination()
{
    section("KnobCombination").forEachItem([this](std::string_view item) {
        Tokens fields(item, Commas);
        // The key comes first, then the encoder.
        m_description.knobs.push_back({fields.integer(), fields.integer()});
    });
}

void DescriptionReader::ReadInvalidChar()
{
    // The values are those of the file: 0 for a single padding character, 1 for a text of any
    // length. The one item sets one of the two, and the other keeps its default.
    enum Type { Character, Text };
    section("InvalidChar").readOnlyItem([this](std::string_view item) {
        Tokens fields(item, Separators);
        const int type = fields.integer();
        const QString value = fields.GetNextTokenString();
        if (type == Text)
            m_description.invalidText = value;
        else if (type != Character)
            throw DescriptionFault{
                QString("<Type>=%1 : This number is not defined...\nSECTION [InvalidChar]").arg(type)};
        else if (value.size() != 1)
            throw DescriptionFault{"I can register only character one...\nSECTION [InvalidChar]"};
        else
            m_description.invalidChar = value.front();
    });
}

void DescriptionReader::ReadInitDispWindowTree()
{
    section("InitDispWindowTree").readOnlyItem([this](std::string_view item) {
        // Not compared with the trees here, so the route may lead nowhere until it is looked up.
        m_description.initialRoute = readRoute(Tokens(item, Commas).GetNextToken());
    });
}

void DescriptionReader::ReadDispStyleList()
{
    // Each item is the name of another section, which holds the style itself.
    section("DispStyleList").forEachItem({.verb = "was"}, [this](std::string_view name) {
        // A faulty style is reported and stays empty; the description is usable without it.
        auto& style = m_description.styles.emplace_back();
        // Assigned only once the whole style has been read, so a fault halfway leaves no partial
        // list. The empty entry keeps its place, and the indexes of the styles after it stay
        // right.
        attempt([&] { style = ReadDispStyle(name); });
    });
}

// Throws on any fault; the caller decides what becomes of the style. Each item is a value and the
// text that is shown for it.
std::vector<DISP_STYLE> DescriptionReader::ReadDispStyle(std::string_view name) const
{
    const DescriptionSection list = section(name);
    if (const int size = list.count("ParamSize"); size < 1)
        list.rejectNumber("ParamSize", size);
    std::vector<DISP_STYLE> style;
    list.forEachItem([&](std::string_view item) {
        Tokens fields(item, Commas);
        style.push_back({fields.GetNextTokenIntOrZero(), fields.GetNextTokenString()});
    });
    return style;
}

void DescriptionReader::ReadBitMaskPattern()
{
    section("BitMaskPattern").forEachItem([this](std::string_view item) {
        Tokens fields(item, Commas);
        const int count = fields.GetNextTokenIntOrZero();
        const std::string_view digits = fields.GetNextToken();
        const auto bytes = HexToBytes(digits, count);
        // The digits have to fill the stated count exactly, two to a byte: a count of 2 goes with
        // "0F00", while a fifth digit is a fault.
        if (!bytes || digits.size() != 2 * bytes->size()) {
            throw DescriptionFault{
                QString("A value is not right...\n SECTION [BitMaskPattern] - ITEM [Size] - NUMBER [%1]")
                    .arg(m_description.masks.size())};
        }
        // The first byte is the highest: 0F 00 gives 0x0F00, which is 3840.
        m_description.masks.push_back(BigEndianToInt(*bytes));
    });
}
