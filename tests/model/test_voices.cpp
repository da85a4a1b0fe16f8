/*
 * Builds the voice template, voice images and dumps that the voice tests share, and records what a
 * map's bulk engine does. The template and voiceImage describe the same 12 bytes, so a changed
 * block has to be carried into both, and into the byte strings of the tests. Dumps enter through
 * receive; what the engine sends comes out of sendAll, and describe shortens it for comparison.
 */
#include "tests/model/test_voices.h"

#include <utility>

namespace {

// The keys arrive without a final line end, which the start of the raw text supplies. Block 42 00
// 00 is not listed as stored, since it is copied from 43 00 00.
QByteArray category(const char* name, const char* keys)
{
    return '[' + QByteArray(name) + "]\nname=" + name + '\n' + keys + R"(
voice_name_adrs=0,400000,6,0
voice_cate_adrs=0,400006,1,0
template=0
size=3
0=0,400000
1=0,410000
2=0,430000
)";
}

QByteArray voiceMemory()
{
    QByteArray list = "[voice_memory_category]\nsize=16\n0=User\n1=Preset\n15=Buffer\n";
    for (int bank = BankWithoutVoices; bank < EditBufferBank; ++bank)
        list += QByteArray::number(bank) + "=Current\n";
    return list + category("User", "current=0\nvoice_num=4\nedit=1\nname_duplicate=0")
           + category("Preset", "current=0\nvoice_num=2\nedit=0\npreset_voice=1")
           + category("Current", "current=1\nvoice_num=1\nedit=1\nname_duplicate=0")
           + category("Buffer", "current=0\nvoice_num=1\nedit=0");
}

// The sizes must agree: Keys has two instances of two bytes, hence MemSize=4, and a stored voice
// takes 7 + 4 + 1 = 12 bytes. The defaults spell "Init" with two spaces, then category 00, 64 40
// for both keys and 00 for the effect.
constexpr char Blocks[] = R"(
[block_list]
size=4
0=Common
1=Keys
2=Mirror
3=Effect
[Common]
Name=Common
MemSize=7
midi=0
adrsInfoSize=1
info0=400000,40007F,000000,000000,7
BlkPrmSize=7
size=7
0=400000,0,0,1,00,7F,49,0,-1,-1,I
1=400001,0,1,1,00,7F,6E,0,-1,-1,n
2=400002,0,2,1,00,7F,69,0,-1,-1,i
3=400003,0,3,1,00,7F,74,0,-1,-1,t
4=400004,0,4,1,00,7F,20,0,-1,-1,Blank
5=400005,0,5,1,00,7F,20,0,-1,-1,Blank
6=400006,0,6,1,00,7F,00,0,-1,-1,Category
[Keys]
Name=Keys
MemSize=4
midi=0
adrsInfoSize=1
info0=410000,41017F,000000,000100,2
BlkPrmSize=2
size=2
0=410000,0,0,1,00,7F,64,0,-1,-1,Level
1=410001,0,1,1,00,7F,40,0,-1,-1,Pan
[Mirror]
Name=Mirror
MemSize=1
midi=0
adrsInfoSize=1
info0=420000,42007F,000000,000000,1
BlkPrmSize=1
size=1
0=420000,0,0,1,00,7F,00,0,-1,-1,Send
[Effect]
Name=Effect
MemSize=1
midi=0
adrsInfoSize=1
info0=430000,43007F,000000,000000,1
BlkPrmSize=1
size=1
0=430000,0,0,1,00,7F,00,0,-1,-1,Send
[duplicate_blk]
size=1
0=0,420000,430000
[bank_block_adrs_list]
size=1
0=Voice blocks
[Voice blocks]
size=4
0=0,400000
1=0,410000
2=0,410100
3=0,430000
[LibHdrTplList]
size=1
0=Voice header
[Voice header]
size=3
0=1,3,0,400000,400000,6,0,Name
1=0,0,0,00,00,1,3,Number
2=0,3,0,400006,400006,1,0,Category
)";

// In a header or hooter row the last number is the bank, and the one before it picks the address
// byte that holds the voice, counted from 0. So 0E 0A 03 is voice 3 of bank 0.
constexpr char Protocol[] = R"(
[common_info]
edit_mode=1
preset_mode=1
[header]
size=4
0=0,0E0A00,0E0A00,0E0A03,2,0
1=0,0E0100,0E0100,0E0101,2,1
2=0,0E0F00,0E0F00,0E0F00,2,15
3=0,0E2F00,0E2F00,0E2F00,2,2
[hooter]
size=4
0=0,0F0A00,0F0A00,0F0A03,2,0
1=0,0F0100,0F0100,0F0101,2,1
2=0,0F0F00,0F0F00,0F0F00,2,15
3=0,0F2F00,0F2F00,0F2F00,2,2
[bulk_req_list]
time_out=0
ReqWaitTime=0
size=1
0=Request user
[Request user]
name=User
size=1
0=0,0E0A00,000000,000003,1
[preset_info]
preset_file=unused
[preset_bulk_req_list]
time_out=0
ReqWaitTime=0
size=1
0=Request presets
[Request presets]
name=Presets
size=1
0=0,0E0100,000000,000001,1
[bulk_out_list]
size=2
0=User 1,1,0
1=Presets,1,1
[multiple_bulk_control]
WaitTime=0
header0=0,0E7000,0E7000,0E7000,2
footer0=0,0F7000,0F7000,0F7000,2
[bulk_out_item_list]
size=2
0=Send user
1=Send presets
[Send user]
header=0,0E0A00,0E0A00,0E0A03
hooter=0,0F0A00,0F0A00,0F0A03
blkSize=4
LibCateNo=0
size=3
0=0,400000,000000,000000
1=0,410000,000000,000100
2=0,430000,000000,000000
[Send presets]
header=0,0E0100,0E0100,0E0101
hooter=0,0F0100,0F0100,0F0101
blkSize=4
LibCateNo=1
size=3
0=0,400000,000000,000000
1=0,410000,000000,000100
2=0,430000,000000,000000
[bulk_out_current_list]
size=1
0=Send current
[Send current]
header=0,0E0F00,0E0F00,0E0F00
hooter=0,0F0F00,0F0F00,0F0F00
blkSize=4
size=3
0=0,400000,000000,000000
1=0,410000,000000,000100
2=0,420000,000000,000000
)";

} // namespace

TemplateText smallVoiceTemplate()
{
    return emptyTemplate().with(Blocks).with(voiceMemory().constData()).with(Protocol);
}

// A name longer than six characters is not cut and would make the image too long. For "V1" and
// 0x11 the category is 11, the keys are 12 13 and 14 15, and the effect is 16.
Bytes voiceImage(const char* name, int first)
{
    Bytes image = toBytes(viewOf(QByteArray(name).leftJustified(6)));
    for (int i = 0; i < 6; ++i)
        image.push_back(first + i);
    return image;
}

Bytes dump(const char* address, ByteView data)
{
    // Joined before the rest because the checksum covers count, address and data, but not the four
    // bytes in front.
    const QByteArray counted = toByteArray(IntToBigEndian(static_cast<int>(data.size()), 2))
                               + QByteArray::fromHex(address) + toByteArray(data);
    const char checksum = static_cast<char>(CalcCheckSum(viewOf(counted)));
    return toBytes(viewOf(QByteArray::fromHex("F0 7D 00 5A") + counted + checksum + '\xF7'));
}

Texts describe(const std::vector<Bytes>& messages)
{
    Texts texts;
    for (const ByteView message : messages) {
        if (!toHex(message).starts_with("F0 7D 00 5A")) {
            texts.push_back(toHex(message));
            continue;
        }
        // The data lies between nine bytes of head, count and address and two of checksum and F7,
        // so a dump of 13 bytes carries 2. A dump must have at least 11.
        const ByteView data = message.subspan(9, message.size() - 11);
        texts.push_back(toHex(message.subspan(6, 3)) + (data.empty() ? "" : ": " + toHex(data)));
    }
    return texts;
}

VoiceMap::VoiceMap(const TemplateText& text, MapMode mode, const Files& otherFiles)
    : TestMap(text, mode, otherFiles)
{
    QObject::connect(&bulk, &CBulk::bulkSendProgressChanged,
                     [this](int percent, int section) { sendReports.emplace_back(percent, section); });
    QObject::connect(&bulk, &CBulk::bulkRcvErrorOccurred,
                     [this](int code) { errors.push_back(static_cast<BulkError>(code)); });
    // Steps below 100 percent are not counted.
    QObject::connect(&bulk, &CBulk::bulkRcvProgressChanged,
                     [this](int percent) { completions += percent == 100; });
    QObject::connect(&bulk, &CBulk::bulkRecieved, [this] { ++dumpsSeen; });
    QObject::connect(&bulk, &CBulk::identityReplyRecieved, [this] { ++identityReplies; });
}

void VoiceMap::fill(int bank, int first)
{
    for (int number = 0; number < map.GetBankRecord(bank)->voiceCount; ++number) {
        const QByteArray name = 'V' + QByteArray::number(number);
        // Starting from 0x01, voice 2 gets the bytes 21 to 26, so a byte tells which voice it came
        // from.
        map.SetVoice(bank, voiceImage(name.constData(), first + 16 * number), bank, number);
    }
}

std::vector<Bytes> VoiceMap::bankImages(int bank) const
{
    std::vector<Bytes> images(map.GetBankRecord(bank)->voiceCount);
    for (int number = 0; number < std::ssize(images); ++number)
        images[number] = voice(bank, number);
    return images;
}

std::vector<Bytes> VoiceMap::sendAll()
{
    while (bulk.SendStep()) {}
    // Emptying the list lets the next call return only newer messages.
    return std::exchange(instrument.messages, {});
}

void VoiceMap::receive(const std::vector<Bytes>& messages)
{
    for (const Bytes& message : messages)
        bulk.ReceiveMidi(message);
}
