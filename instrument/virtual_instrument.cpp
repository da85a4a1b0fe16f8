/*
 * Acts as an instrument on a MIDI line: receive() gathers bytes into messages, obey() sorts them
 * into changes, requests and dumps, and the answers go back to the caller. System blocks and
 * written patches are held as copies, while untouched patches are read from the factory dump when
 * needed. A patch arrives as header, blocks and footer and is stored only when complete; single
 * parameters are changed in place through liveBlock(). Public methods that use this state take the
 * mutex, and the private helpers rely on that.
 */
#include "instrument/virtual_instrument.h"

#include "instrument/dump_format.h"
#include "instrument/factory_dump.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace DumpFormat;

namespace {

using Address = VirtualInstrument::Address;
using Block = VirtualInstrument::Block;

constexpr std::uint8_t FirstStatus = 0x80;
constexpr std::uint8_t FirstRealTime = 0xF8;
constexpr std::uint8_t Universal = 0x7E;
constexpr std::uint8_t AllDevices = 0x7F;
/// Longer than anything the instrument understands; the rest of such a message is not kept.
constexpr std::size_t MessageLimit = 256;

/// High address bytes. A request that carries an interval has the last one in place of the first.
constexpr std::uint8_t Header = 0x0E;
constexpr std::uint8_t Footer = 0x0F;
constexpr std::uint8_t PacedHeader = 0x12;

/// The middle address byte of each bank, which is also its bank select LSB.
constexpr std::array<std::uint8_t, 18> Banks{
    0x08, 0x09, 0x28, 0x18, 0x19, 0x1A,                   // user
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x20, 0x21, // preset
    0x0F, 0x2F, 0x1F,                                     // edit buffers
};
// Cut out by position: 6 to 14 are the presets, and the edit buffers begin at 15. A change to the
// table has to keep these groups where they are.
constexpr auto PresetBanks = std::span(Banks).subspan(6, 9);
// The order counts, as the value stored at EditBufferKind is an index into this span.
constexpr auto EditBuffers = std::span(Banks).subspan(15);
constexpr std::uint8_t BankSelectMsb = 63;
/// The middle address byte of the header and footer around a whole transmission of banks.
constexpr std::uint8_t AllBanks = 0x7F;

/// Which of the edit buffers is played, and so answers requests.
constexpr Address EditBufferKind{0x0A, 0x00, 0x00};

// The high address byte of the part blocks. The middle byte is the part, 0 to 15, and the low byte
// one of the offsets below.
constexpr std::uint8_t PartBlock = 0x37;
constexpr std::uint8_t PartCount = 16;
enum PartOffset : std::uint8_t {
    BankMsb = 0x00,
    BankLsb = 0x01,
    Program = 0x02,
    Channel = 0x03,
    PartSends = 0x12,
    ReceiveSwitches = 0x1F,
};
constexpr std::uint8_t ArpeggioBit = 0x02;
/// Reverb and chorus, in the first block of a voice.
constexpr std::size_t VoiceSends = 0x48;
constexpr std::size_t SendCount = 2;

// This and the next are offsets 1 and 3 of the same block.
constexpr Address LowFrequency{0x36, 0x10, 0x01};
constexpr Address LowShape{0x36, 0x10, 0x03};
constexpr std::uint8_t Peaking = 1;
constexpr std::uint8_t LowestPeak = 10; // 63 Hz

bool contains(VirtualInstrument::ByteView banks, std::uint8_t bank)
{
    return std::ranges::find(banks, bank) != banks.end();
}

// The contents may differ; only the place and the length have to agree.
bool sameShape(const Block& a, const Block& b)
{
    return a.address == b.address && a.data.size() == b.data.size();
}

// The pointer leads into `patch`, so it holds only as long as that keeps its blocks in place.
const Block* findBlock(const VirtualInstrument::Patch& patch, Address address)
{
    const auto block = std::ranges::find(patch, address, &Block::address);
    return block == patch.end() ? nullptr : &*block;
}

bool isIdentityRequest(VirtualInstrument::ByteView message, std::uint8_t device)
{
    return std::ranges::equal(message,
                              std::array<std::uint8_t, 6>{Start, Universal, device, 0x06, 0x01, End});
}

VirtualInstrument::Bytes identityReply(std::uint8_t device)
{
    return {Start, Universal, device, 0x06, 0x02, 0x43, 0x00, 0x41, 0x69, 0x05, 0x00, 0x00, 0x00, 0x7F, End};
}

/// The first block of a part of the factory dump, which then begins after it.
Block takeBlock(VirtualInstrument::ByteView& dump)
{
    // Data bytes stay below 0x80, so the first End is the end of this message. If it does not
    // decode, value() throws.
    const std::size_t end = std::ranges::find(dump, End) - dump.begin();
    Block block = decode(dump.subspan(PrefixSize, end - PrefixSize)).value();
    dump = dump.subspan(end + 1);
    return block;
}

/// The same for all blocks up to a footer.
VirtualInstrument::Patch takePatch(VirtualInstrument::ByteView& dump)
{
    VirtualInstrument::Patch patch;
    while (!dump.empty()) {
        Block block = takeBlock(dump);
        // The footer is consumed but not kept, so `dump` then begins with what follows the patch.
        // An empty dump gives an empty patch.
        if (block.address.high == Footer)
            break;
        patch.push_back(std::move(block));
    }
    return patch;
}

} // namespace

Address VirtualInstrument::voiceAddress(int bank, int voice)
{
    // `bank` is an index into Banks, not the address byte: 6 gives 0x00, the first preset bank. An
    // index outside the table throws.
    return {Header, Banks.at(bank), static_cast<std::uint8_t>(voice)};
}

VirtualInstrument::VirtualInstrument(int deviceNumber)
{
    setDeviceNumber(deviceNumber);
    loadFactoryDump();
}

void VirtualInstrument::setDeviceNumber(int deviceNumber)
{
    const std::lock_guard lock(m_mutex);
    // Only four bits fit into the third byte of a message, so 17 becomes 1.
    m_deviceNumber = deviceNumber & 0x0F;
}

std::vector<VirtualInstrument::Bytes> VirtualInstrument::receive(ByteView bytes)
{
    const std::lock_guard lock(m_mutex);
    std::vector<Bytes> answers;
    for (const std::uint8_t byte : bytes) {
        // Real-time bytes may come in the middle of a message and must not end it.
        if (byte >= FirstRealTime)
            continue;
        // Any other status byte ends the message, not just End. It is kept, so that obey() can
        // tell a complete message from one that was cut off.
        if (byte >= FirstStatus && !m_message.empty()) {
            m_message.push_back(byte);
            if (!obey(m_message, answers))
                ++m_rejected;
            m_message.clear();
        }
        // A Start that has just cut off a message also opens the next one, while other bytes
        // outside a message are dropped. m_message outlives the call, so a message may come in
        // pieces.
        if (byte == Start || (!m_message.empty() && m_message.size() < MessageLimit))
            m_message.push_back(byte);
    }
    return answers;
}

VirtualInstrument::Bytes VirtualInstrument::read(Address parameter, std::size_t size) const
{
    const std::lock_guard lock(m_mutex);
    const Bytes* block = liveBlock(parameter);
    // The size is tested first, so the subtraction cannot wrap. In a block of 10 bytes, 2 bytes
    // can be read at offset 8, but 3 give an empty result rather than a part.
    if (!block || size > block->size() || parameter.low > block->size() - size)
        return {};
    const auto bytes = std::span(*block).subspan(parameter.low, size);
    return {bytes.begin(), bytes.end()};
}

bool VirtualInstrument::write(Address parameter, ByteView data)
{
    const std::lock_guard lock(m_mutex);
    return change(parameter, data);
}

VirtualInstrument::Patch VirtualInstrument::patch(Address address) const
{
    const std::lock_guard lock(m_mutex);
    return currentPatch(address);
}

VirtualInstrument::Bytes VirtualInstrument::image(Address address) const
{
    Bytes bytes;
    // patch() takes the lock and returns a copy, so the loop needs no lock of its own.
    for (const Block& block : patch(address))
        bytes.insert(bytes.end(), block.data.begin(), block.data.end());
    return bytes;
}

int VirtualInstrument::rejectedCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_rejected;
}

/// The factory dump also decides which patches and blocks there are.
void VirtualInstrument::loadFactoryDump()
{
    for (ByteView rest = factoryDump(); !rest.empty();) {
        Block block = takeBlock(rest);
        if (block.address.high != Header) {
            m_system.push_back(std::move(block));
            continue;
        }
        // Noted after the header, so the span begins with the patch's first block. takePatch() is
        // called only to move `rest` past the footer.
        m_factory[block.address] = rest;
        takePatch(rest);
    }
    // The multi and the edit buffers are copied at once, because liveBlock() expects them in
    // m_patches and changes are written into them.
    m_patches.emplace(Multi, currentPatch(Multi));
    for (const std::uint8_t buffer : EditBuffers)
        m_patches.emplace(Address{Header, buffer}, currentPatch({Header, buffer}));
}

VirtualInstrument::Patch VirtualInstrument::currentPatch(Address address) const
{
    // A written patch hides the factory's. An address that neither knows gives an empty patch.
    if (const auto written = m_patches.find(address); written != m_patches.end())
        return written->second;
    const auto factory = m_factory.find(address);
    ByteView dump = factory == m_factory.end() ? ByteView() : factory->second;
    return takePatch(dump);
}

/// `message` ends with the status byte that ended it. False if it is rejected.
bool VirtualInstrument::obey(ByteView message, std::vector<Bytes>& answers)
{
    // The reply carries the instrument's own number, even if the request went to all devices.
    if (isIdentityRequest(message, m_deviceNumber) || isIdentityRequest(message, AllDevices)) {
        answers.push_back(identityReply(m_deviceNumber));
        return true;
    }
    // The size comes first, as the bytes up to index 3 are read. Messages for other devices are no
    // errors: they return true and are not counted as rejected.
    const bool forThisInstrument = message.size() > PrefixSize && message[1] == Manufacturer
                                   && (message[2] & 0x0F) == m_deviceNumber && message[3] == Model;
    if (!forThisInstrument)
        return true;

    // The body lies between the prefix and the closing status byte. More than four bytes are known
    // to be there, so the length cannot wrap.
    const ByteView body = message.subspan(PrefixSize, message.size() - PrefixSize - 1);
    // A message cut off by another status byte is not obeyed, and addressAt() needs its three
    // bytes.
    if (message.back() != End || body.size() < AddressSize)
        return false;
    switch (static_cast<Kind>(message[2] & 0xF0)) {
    case Kind::Change: return change(addressAt(body), body.subspan(AddressSize));
    case Kind::Request: return answerRequest(body, answers);
    case Kind::Dump: const auto block = decode(body); return block && takeDump(*block);
    }
    return false;
}

bool VirtualInstrument::answerRequest(ByteView request, std::vector<Bytes>& answers) const
{
    Address address = addressAt(request);
    // A paced request is one byte longer; the value of that byte is not used here. With the high
    // byte put back, both forms are answered alike.
    const bool paced = address.high == PacedHeader;
    if (request.size() != AddressSize + (paced ? 1 : 0))
        return false;
    if (paced)
        address.high = Header;

    // A system block is answered by itself, without header and footer.
    if (const Block* block = findBlock(m_system, address)) {
        answers.push_back(encode(*block, m_deviceNumber));
        return true;
    }
    if (!m_factory.contains(address))
        return false;
    // The editor cannot know which edit buffer is in use, so it asks for all of them.
    if (contains(EditBuffers, address.mid) && address.mid != EditBuffers[liveBlock(EditBufferKind)->front()])
        return true;

    // Header, blocks and footer, in the form that takeDump() accepts.
    answers.push_back(encode({address, {}}, m_deviceNumber));
    for (const Block& block : currentPatch(address))
        answers.push_back(encode(block, m_deviceNumber));
    answers.push_back(encode({{Footer, address.mid, address.low}, {}}, m_deviceNumber));
    return true;
}

bool VirtualInstrument::takeDump(const Block& block)
{
    const Address address = block.address;
    if (address.high == Header || address.high == Footer) {
        // The header and footer around all banks change nothing, since each patch within brings
        // its own.
        if (address.mid == AllBanks)
            return true;
        if (address.high == Footer)
            return storeIncoming(address);
        // A new header discards a patch that was not finished. Preset banks cannot be written:
        // their header is rejected and leaves no patch open.
        m_incoming.reset();
        // The current patch serves as the pattern: it tells which blocks have to come and how long
        // they are.
        if (m_factory.contains(address) && !contains(PresetBanks, address.mid))
            m_incoming = Incoming{address, currentPatch(address), {}};
        return m_incoming.has_value();
    }
    // Outside a patch a dump may only replace a system block, and only at its full length.
    if (!m_incoming) {
        const Block* own = findBlock(m_system, address);
        return own && sameShape(*own, block) && change(address, block.data);
    }
    const Block* own = findBlock(m_incoming->old, address);
    if (!own || !sameShape(*own, block))
        return false;
    // Kept by address, so a block that comes twice replaces the first and is counted once.
    m_incoming->blocks[address] = block.data;
    return true;
}

bool VirtualInstrument::storeIncoming(Address footer)
{
    // Emptied before the checks, so a footer that does not fit also discards the patch, and the
    // next one has to begin with a header.
    const auto incoming = std::exchange(m_incoming, std::nullopt);
    if (!incoming || incoming->address != Address{Header, footer.mid, footer.low})
        return false;
    Patch patch = incoming->old;
    // takeDump() lets in only addresses of the old patch, so equal counts mean that no block is
    // missing and at() finds each one.
    if (incoming->blocks.size() != patch.size())
        return false;
    // The blocks keep the order of the old patch, whatever order they came in.
    for (Block& block : patch)
        block.data = incoming->blocks.at(block.address);
    m_patches[incoming->address] = std::move(patch);
    return true;
}

bool VirtualInstrument::change(Address parameter, ByteView data)
{
    Bytes* block = liveBlock(parameter);
    // The low byte is the offset in the block. All checks come before the copy, so a rejected
    // change leaves the block as it was.
    if (!block || data.empty() || parameter.low + data.size() > block->size())
        return false;
    // Data bytes have seven bits. The edit buffer kind has to be 0, 1 or 2, because
    // answerRequest() uses it as an index without a test.
    if (std::ranges::max(data) >= FirstStatus
        || (parameter == EditBufferKind && data[0] >= EditBuffers.size()))
        return false;
    std::ranges::copy(data, block->begin() + parameter.low);
    // Only the first address is passed on. A change of a whole block begins at offset 0 and so
    // sets off none of the effects.
    followChange(parameter);
    return true;
}

/// What the instrument changes by itself after an edit. The editor does the same and sends none of it.
void VirtualInstrument::followChange(Address parameter)
{
    if (parameter == LowShape) {
        Bytes& eq = *liveBlock(LowShape);
        // A frequency of 4 is raised to 10, while 20 stays.
        if (eq[LowShape.low] == Peaking)
            eq[LowFrequency.low] = std::max(eq[LowFrequency.low], LowestPeak);
    } else if (parameter.high == PartBlock) {
        if (parameter.low == Program)
            copySends(parameter.mid);
        else if (parameter.low == Channel || parameter.low == ReceiveSwitches)
            keepArpeggioOnOneChannel(parameter.mid, parameter.low == Channel);
    }
}

// A part that is given a new program takes over the two sends of that voice, from 0x48 and 0x49 of
// its first block to 0x12 and 0x13 of the part. If the bank is not a playable one or the voice is
// unknown, the sends stay as they are.
void VirtualInstrument::copySends(std::uint8_t part)
{
    Bytes& settings = *liveBlock({PartBlock, part});
    // A copy, so `settings` can be written while it is read.
    const Patch voice = currentPatch({Header, settings[BankLsb], settings[Program]});
    const bool playable = settings[BankMsb] == BankSelectMsb && contains(Banks, settings[BankLsb])
                          && !contains(EditBuffers, settings[BankLsb]);
    if (playable && !voice.empty())
        std::copy_n(voice.front().data.begin() + VoiceSends, SendCount, settings.begin() + PartSends);
}

/// A part that joins the arpeggio pushes out those on other channels; one that leaves its channel drops out.
void VirtualInstrument::keepArpeggioOnOneChannel(std::uint8_t part, bool channelChanged)
{
    Bytes& edited = *liveBlock({PartBlock, part});
    // If part 5 on channel 0 switches its arpeggio on while part 2 has it on channel 1, part 2
    // loses it. If part 5 gets there by a change of channel, it loses its own. The part is also
    // compared with itself, which has no effect as the channels are equal.
    for (std::uint8_t i = 0; i < PartCount; ++i) {
        Bytes& other = *liveBlock({PartBlock, i});
        const bool bothOn = edited[ReceiveSwitches] & other[ReceiveSwitches] & ArpeggioBit;
        if (bothOn && edited[Channel] != other[Channel])
            (channelChanged ? edited : other)[ReceiveSwitches] &= ~ArpeggioBit;
    }
}

VirtualInstrument::Bytes* VirtualInstrument::liveBlock(Address parameter)
{
    // as_const() selects the overload below; without it this method would call itself. The object
    // is not const here, so the cast may take const away.
    return const_cast<Bytes*>(std::as_const(*this).liveBlock(parameter));
}

const VirtualInstrument::Bytes* VirtualInstrument::liveBlock(Address parameter) const
{
    // The low byte is left at 0, since blocks are listed by their beginning: 0x37 0x05 0x03 is
    // byte 3 of block 0x37 0x05.
    const Address address{parameter.high, parameter.mid};
    const Block* block = findBlock(m_system, address);
    if (!block)
        block = findBlock(m_patches.at(Multi), address);
    // The first match wins: system, then multi, then the edit buffers in turn. Stored voices are
    // not searched, so a parameter change cannot reach them; they are replaced by a dump.
    for (const std::uint8_t buffer : EditBuffers) {
        if (!block)
            block = findBlock(m_patches.at({Header, buffer}), address);
    }
    return block ? &block->data : nullptr;
}
