/*
 * Sets up the maps, voice banks and remote manager that the tests play on, and starts the manager
 * again on other descriptions. A patched text passes from startPatched to startWith, which writes
 * it to a new folder, and on to start, which has it read and answers the captions of its errors.
 * Key presses end in play, which holds the lock shared with the manager. The manager's signal
 * feeds a count of edits and a list of window requests.
 */
#include "tests/remote/remote_fixture.h"

#include "platform/system/files.h"

bool RemoteFixture::InstrumentPort::send(ByteView message)
{
    messages.push_back(toBytes(message));
    return true;
}

void RemoteFixture::SetUp()
{
    ASSERT_TRUE(multi.Load(MapMode::Multi));
    ASSERT_TRUE(voices.Load(MapMode::Voice));
    multi.setVoiceMap(&voices);
    voices.setStyleMap(multi);
    multi.InitMemory();
    ASSERT_TRUE(banks.Load(voices));

    QObject::connect(&*remote, &CRemoteCtrlMng::openGuiWindow, [this](int selector, int page, int previous) {
        // Three times -1 tells of an edit and not of a window to open.
        if (selector == -1 && page == -1 && previous == -1)
            ++modifications;
        else
            requests.push_back({selector, page, previous});
    });
    ASSERT_EQ(start(instrumentFolder()).join('|').toStdString(), "");
    // Attached last, so the recorded messages hold nothing from the set-up before.
    multi.SetMidiOut(&instrument, MidiSlot::Instrument);
    multi.SetMidiOut(&surface, MidiSlot::ControlSurface);
}

QByteArray RemoteFixture::shipped(const QString& file) const
{
    return toByteArray(readFile(instrumentFolder() + '/' + file).value());
}

QStringList RemoteFixture::start(const QString& folder)
{
    remote->Init(multi, SurfaceModel::X8K, folder);
    remote->setVoiceBanks(&banks);
    QStringList captions;
    // A plain ERROR is left out, while another text follows its caption, as in "X8K: Not support".
    for (const RemoteError& error : remote->takeErrors())
        captions += error.text == "ERROR" ? error.caption : error.caption + ": " + error.text;
    return captions;
}

QStringList RemoteFixture::startWith(const QByteArray& description)
{
    // The template reader reads a path only once.
    const QString folder = QString("surface%1").arg(++m_folders);
    installation.write(folder + "/panel.tpr", description);
    installation.write(folder + "/parts.ini", shipped("parts.ini"));
    return start(installation.filePath(folder));
}

QStringList RemoteFixture::startPatched(const std::vector<Patch>& patches)
{
    QByteArray description = shipped();
    // Copies the pair, since replace changes it in place. The size used below is then that of the
    // converted text: "Size=1|0=000000" has 15 characters here and 16 in the file.
    for (auto [from, to] : patches) {
        const auto position = description.indexOf(from.replace('|', "\r\n"));
        if (position < 0)
            throw std::runtime_error("Not in the description: " + from.toStdString());
        description.replace(position, from.size(), to.replace('|', "\r\n"));
    }
    return startWith(description);
}

std::optional<MidiAddress> RemoteFixture::play(const Bytes& message)
{
    const std::lock_guard lock(guard);
    return remote->OnMidiIn(message.at(0), message.at(1), message.at(2), true);
}

void RemoteFixture::press(int key, int times)
{
    for (; times > 0; --times) {
        hold(key);
        release(key);
    }
}

void RemoteFixture::pressWith(int modifier, int key)
{
    hold(modifier);
    press(key);
    release(modifier);
}

void RemoteFixture::openPart(int part, int tab)
{
    press(KeyFunction::FirstSelect + part);
    press(KeyFunction::Mode);
    // With PageShift the page key moves on by whole tabs, so tab counts those and not their pages.
    for (; tab > 0; --tab)
        pressWith(KeyFunction::PageShift, KeyFunction::PageRight);
}
