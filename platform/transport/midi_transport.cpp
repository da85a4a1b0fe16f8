/*
 * Turns an accessor's map of port texts into a list sorted by number, and takes off again the tags
 * that the listing adds.
 */
#include "platform/transport/midi_transport.h"

#include <algorithm>

namespace {

constexpr QLatin1String InputTag("<[Inp]>");
constexpr QLatin1String OutputTag("<[Out]>");

} // namespace

std::vector<MidiPort> TMIDITransport::MIDIPorts(const IMIDIPortAccessor* accessor, bool output)
{
    std::vector<MidiPort> ports;
    const TSystemMIDIMap texts = accessor ? accessor->portMap(output) : TSystemMIDIMap();
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        // For an output, "3;Synth;A" gives the number 3 and the name "Synth;A<[Out]>": all that
        // follows the first semicolon is the name.
        ports.push_back({text->section(';', 0, 0).toUInt(), text.key(),
                         text->section(';', 1) + (output ? OutputTag : InputTag)});
    }
    std::ranges::stable_sort(ports, {}, &MidiPort::number);
    return ports;
}

QString TMIDITransport::withoutDirectionTag(QString name)
{
    return name.remove(InputTag).remove(OutputTag);
}
