/*
 * Builds the template texts and the loaded map on which the tests work. Texts are varied by
 * putting new lines before old ones, which works because the reader takes the first of equal
 * sections and keys. TestMap writes a text into a temporary installation, loads it and attaches
 * recorders for the messages sent and for the front panel. Taking from a recorder empties it, so a
 * test sees what has happened since it last took.
 */
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

#include <utility>

Bytes hex(const char* digits)
{
    // fromHex passes over blanks, so bytes can be written apart. The temporary array ends with
    // this statement, so its bytes must be copied within it.
    return toBytes(viewOf(QByteArray::fromHex(digits)));
}

std::string toHex(ByteView bytes)
{
    return toByteArray(bytes).toHex(' ').toUpper().toStdString();
}

PRM_ADDRESS at(const char* address)
{
    return {ParameterMidiType, MidiAddress(ByteView(hex(address)))};
}

// GoogleTest finds this by argument-dependent lookup and prints addresses as hex in its failures.
void PrintTo(const MidiAddress& address, std::ostream* stream)
{
    *stream << toHex(address.bytes());
}

TemplateText::TemplateText(const char* text)
    : m_text(text)
{
}

TemplateText TemplateText::with(const char* sections) const
{
    return (QByteArray(sections) + '\n' + m_text).constData();
}

TemplateText TemplateText::with(const char* section, const char* line) const
{
    // Brackets and line feed belong to the search, so a list entry such as 2=Part is not taken for
    // the header.
    const QByteArray header = '[' + QByteArray(section) + "]\n";
    const qsizetype position = m_text.indexOf(header);
    EXPECT_GE(position, 0) << "no section " << section;
    return QByteArray(m_text).insert(position + header.size(), QByteArray(line) + '\n').constData();
}

TemplateText TemplateText::withoutSection(const char* section) const
{
    // Renames each header of that name. The lines below it stay in the text, and lists still name
    // the section, which can no longer be found.
    return QByteArray(m_text).replace('[' + QByteArray(section) + ']', "[gone]").constData();
}

QByteArray TemplateText::fileContents() const
{
    // The reader leaves a bare line feed in the value, so each line needs a carriage return as
    // well.
    return QByteArray(m_text + '\n').replace("\n", "\r\n");
}

TemplateText emptyTemplate()
{
    // A change message has four bytes of head and then the address at position 4: F0 7D 10 5B, 37
    // 03 02, the data 01 and F7. A dump has its byte count at 4 and therefore its address at 6.
    QByteArray text = R"(
[common_info]
edit_mode=1
[midi_format]
size=1
0=0,-1,1,2
[midi_format_list]
size=3
0=change
1=request
2=dump
[change]
midi_type=0
midi_format=4,F07D105B
device_num_pos=2
byte_count_pos=-1
adrs_pos=4
checksum=-1,0
header=0
adrsLen=3
modify_flag=0
[request]
midi_type=0
midi_format=4,F07D205A
device_num_pos=2
byte_count_pos=-1
adrs_pos=4
checksum=-1,0
header=0
adrsLen=3
modify_flag=0
[dump]
midi_type=0
midi_format=6,F07D005A0000
device_num_pos=2
byte_count_pos=4
adrs_pos=6
checksum=4,0
header=0
adrsLen=3
modify_flag=0
[bulk_req_list]
size=0
time_out=0
ReqWaitTime=0
)";
    // These lists are present but empty; a list of the same name put in front takes the place of
    // the one here.
    for (const char* list :
         {"LibHdrTplList", "block_list", "InitLinkList", "Init adrs", "Init data", "InitDataMapList",
          "bank_block_adrs_list", "voice_memory_category", "voice_memory_template", "header", "hooter",
          "bulk_out_list", "bulk_out_item_list", "bulk_out_current_list", "EditBuffSelPrmChngList",
          "DispStyleList", "AssignStyleList", "AssignStyleDataList"})
        text += '[' + QByteArray(list) + "]\nsize=0\n";
    return text.constData();
}

TemplateText smallMultiTemplate()
{
    QByteArray soloAndMute = "[solo_mute_info]\nsolo_mode=1\nmute_mode=1\nmidi_format=0\nsize=16\n";
    // Base 16 gives each part a single digit: part 10 becomes 370a0D, which is its volume at 37 0A
    // 0D.
    for (int part = 0; part < 16; ++part)
        soloAndMute += QByteArray::number(part) + "=370" + QByteArray::number(part, 16) + "0D\n";

    // A row of size 0 is a further byte of the parameter above it: 470001 has two bytes, the
    // second at 470002. The values in Hall follow the same pattern. Type 01 chooses Hall and 0A
    // chooses Delay.
    return emptyTemplate().with(soloAndMute.constData()).with(R"(
[block_list]
size=3
0=Common
1=Effect
2=Part
; address, range, offset, size, minimum, maximum, initial, assign style, display style, init link, name
[Common]
Name=Common
MemSize=4
midi=0
adrsInfoSize=1
info0=360000,36007F,000000,000000,0
BlkPrmSize=2
size=4
0=360000,0,0,1,00,7F,40,0,8,-1,Transpose
1=360060,0,1,3,00,03,00,7,-1,-1,Insertion
2=360061,0,2,0,00,7F,00
3=360062,0,3,0,00,7F,00
[Effect]
Name=Effect
MemSize=10
midi=0
adrsInfoSize=1
info0=470000,47017F,000000,000100,5
BlkPrmSize=4
size=5
0=470000,0,0,1,00,7F,00,0,4,0,Type
1=470001,0,1,2,00,7F,01,4,6,-1,First
2=470002,0,2,0,00,7F,02
3=470003,0,3,1,00,7F,50,0,4,-1,Second
4=470006,0,4,1,00,7F,10,0,4,-1,Third
[Part]
Name=Part
MemSize=128
midi=0
adrsInfoSize=1
info0=370000,370F7F,000000,000F00,8
BlkPrmSize=8
size=8
0=370000,0,0,1,00,7F,3F,0,4,-1,Bank MSB
1=370001,0,1,1,00,7F,00,0,4,-1,Bank LSB
2=370002,0,2,1,00,7F,00,0,3,-1,Program
3=37000D,0,3,1,00,7F,64,0,4,-1,Volume
4=370010,0,4,1,00,7F,00,0,4,-1,Switch
5=370011,0,5,1,00,7F,00,0,4,-1,Channel
6=37001F,0,6,1,00,7F,00,0,-1,-1,Receive 1
7=370020,0,7,1,00,7F,00,0,-1,-1,Receive 2

[InitLinkList]
size=1
0=0,0
[Init adrs]
size=1
0=Targets
[Targets]
size=3
0=0,000001,FFFF00
1=0,000003,FFFF00
2=0,000006,FFFF00
[InitDataMapList]
size=1
0=Types
[Types]
size=3
0=01,0
1=0A,1
2=1007,1
[Init data]
size=2
0=Hall
1=Delay
; size, minimum, maximum, value, assign style, display style, name
[Hall]
prmSize=3,1
size=4
0=2,00,01,00,4,6,Time
1=0,05,7F,19
2=1,00,20,FF,0,4,Size
3=1,00,7F,FF,0,4,Wave
[Delay]
prmSize=2
size=3
0=2,00,02,01,4,7,Lag
1=0,00,00,00
2=1,01,7F,33,0,8,Feedback
)");
}

bool RecordingOutput::send(ByteView message)
{
    // Copied, so that the record does not depend on how long the sender keeps its bytes.
    messages.push_back(toBytes(message));
    return true;
}

Texts RecordingOutput::take()
{
    Texts texts;
    // The exchange empties the record, and the old messages live on until the transform is done.
    std::ranges::transform(std::exchange(messages, {}), std::back_inserter(texts), toHex);
    return texts;
}

void RecordingSurface::OnParamChanged(const PRM_ADDRESS& parameter, int value)
{
    calls.push_back(toHex(parameter.address.bytes()) + " = " + std::to_string(value));
}

void RecordingSurface::SetMuteLed(int part, bool muted)
{
    calls.push_back("mute " + std::to_string(part) + (muted ? " on" : " off"));
}

void RecordingSurface::SetSoloLed(int part, bool soloed)
{
    calls.push_back("solo " + std::to_string(part) + (soloed ? " on" : " off"));
}

void RecordingSurface::refreshAll()
{
    calls.emplace_back("refresh");
}

Texts RecordingSurface::take()
{
    return std::exchange(calls, {});
}

TestMap::TestMap(const TemplateText& text, MapMode mode, const Files& otherFiles)
{
    const QString folder = "ZEVOVIRI/RAZAVAV6/";
    const QString name = mode == MapMode::Multi ? "QFRAZAVAV6.tpm" : "RAZAVAV6(Voice)/QDRAZAVAV6.tpm";
    installation.write(folder + name, text.fileContents());
    for (const auto& [otherName, otherText] : otherFiles)
        installation.write(folder + otherName, otherText.fileContents());

    // The result is kept and not checked, so that a test can load a faulty template too. The
    // recorders are attached afterwards and hold nothing from the loading.
    loaded = map.Load(mode);
    map.SetMidiOut(&instrument, MidiSlot::Instrument);
    map.setSurface(&surface);
}

bool TestMap::edit(const char* address, const char* data, EditOrigin origin)
{
    return map.editData(at(address), hex(data), origin);
}

Texts TestMap::changed()
{
    Texts addresses;
    // Each change is handed out once, so this empties the list. Sorting frees the tests from the
    // order of the changes, and with two digits a byte the order of the texts is that of the
    // addresses.
    while (const auto address = map.GetChangedParam())
        addresses.push_back(toHex(address->bytes()));
    std::ranges::sort(addresses);
    return addresses;
}
