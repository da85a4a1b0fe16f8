/*
 * Puts a synthesizer model between a harness and a virtual instrument. The model's two MIDI
 * outputs both lead to send(), which checks the message and hands requests to the instrument. The
 * replies wait in the answers queue until a harness takes them and feeds them back to the model.
 * The other methods call the model much as a user would and drop what it returns, since a crash or
 * a broken promise is the finding. Bulk data moves on when finishSending() ticks the model, so a
 * harness calls it after starting a transmission.
 */
#include "tests/fuzz/fuzzed_memory.h"

#include "instrument/dump_format.h"
#include "model/map/memory_map.h"
#include "service/memory/instrument_layout.h"
#include "tests/fuzz/harness.h"

#include <algorithm>

namespace {

/// Of the instances of a parameter, the last is the one to reach outside.
std::vector<MidiAddress> parametersOf(const CPrmCtrl& map)
{
    std::vector<MidiAddress> addresses;
    for (const BLK& block : map.memory().blocks()) {
        for (const BLKPRM& parameter : block.prms) {
            const BLKADRINFO& range = block.rangeOf(parameter);
            addresses.push_back(range.inInstanceOf(parameter.address, range.adrsHigh));
        }
    }
    // The parts are alike.
    std::erase_if(addresses,
                  [](MidiAddress address) { return address.high() == PartHigh && address.mid() > 1; });
    return addresses;
}

/// The instrument hears nothing else, and so stays as it is.
bool isRequest(ByteView message)
{
    constexpr std::uint8_t Universal = 0x7E;
    // The size test comes first, because back() may not be called on an empty view.
    return message.size() > DumpFormat::PrefixSize && message.back() == DumpFormat::End
           && (message[1] == Universal || DumpFormat::Kind{message[2]} == DumpFormat::Kind::Request);
}

} // namespace

FuzzedMemory::FuzzedMemory(Templates templates)
    : m_templates(templates)
{
    // Both slots lead to the same send(), which cannot tell them apart, so messages for the
    // surface are checked like those for the instrument.
    model.setMidiOut(this, MidiSlot::Instrument);
    model.setMidiOut(this, MidiSlot::ControlSurface);
}

void FuzzedMemory::showParameters(const CPrmCtrl& map)
{
    for (const MidiAddress address : parametersOf(map)) {
        model.GetParamName(address);
        model.GetMinValue(address);
        model.GetMaxValue(address);
        model.ValueToText(address, model.GetValue(address));
    }
}

void FuzzedMemory::editParameters(const CPrmCtrl& map)
{
    for (const MidiAddress address : parametersOf(map)) {
        // Both limits are read before the first SetValue(), so what that changes cannot alter the
        // second value. The maximum is set last.
        for (const int value : {model.GetMinValue(address), model.GetMaxValue(address)}) {
            model.SetValue(address, value);
            model.ValueToText(address, value);
        }
    }
}

void FuzzedMemory::showParts()
{
    for (int part = 0; part < PartCount; ++part) {
        const int program = model.GetValue(partAddress(part, PartParameter::Program));
        model.GetPartVoiceText(part, program);
        model.GetPartVoiceName(part, program);
        model.GetPartBankName(part);
    }
}

void FuzzedMemory::useVoice(int bank, int voice)
{
    model.GetVoiceName(bank, voice);
    model.GetVoiceNameCategory(bank, voice);
    if (model.LoadToEditBuffer(bank, voice))
        showParameters(*model.voiceMap());
    model.MonitorVoice(bank, voice, *this);
    finishSending();
}

void FuzzedMemory::finishSending()
{
    // Takes the place of a timer and ticks without waiting. A transmission that did not end would
    // show as a timeout of the run.
    while (model.BulkTimerTick()) {}
}

void FuzzedMemory::stopTransfers()
{
    model.StopBulk();
    answers.clear();
}

Bytes FuzzedMemory::takeAnswer()
{
    // With no answer waiting the result is an empty message, which callers may pass on to the
    // model.
    if (answers.empty())
        return {};
    Bytes answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

bool FuzzedMemory::send(ByteView message)
{
    // Shared by every FuzzedMemory of the process, so state it took from one input would carry
    // over to the next.
    static VirtualInstrument instrument;
    if (m_templates == Templates::Shipped)
        requireSoundMidi(message);
    // Answers are queued, not delivered from here, so the model is not entered again while it is
    // still sending.
    if (isRequest(message))
        std::ranges::move(instrument.receive(message), std::back_inserter(answers));
    return true;
}

void requireSoundMidi(ByteView message)
{
    const auto isStatus = [](std::uint8_t byte) { return byte >= 0x80; };

    require(!message.empty() && isStatus(message.front()), "a message begins with a status byte");
    // The end byte has its top bit set as well, so it is cut off before the data bytes are tested.
    // A lone start byte fails the promise.
    if (message.front() == DumpFormat::Start) {
        require(message.back() == DumpFormat::End, "a system exclusive message is ended");
        message = message.first(message.size() - 1);
    }
    // 90 3C 64 passes, while 90 3C 90 fails at its third byte.
    require(std::ranges::none_of(message.subspan(1), isStatus), "data bytes have seven bits");
}
