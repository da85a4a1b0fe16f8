/*
 * Checks single values on their way through the service: how a name and an index become an
 * address, and how an edit is stored, sent, shown and turned into text. Edits go in through
 * setValue or the service's own calls; results are read from the editor's memory, the instrument,
 * the sent messages and Watcher objects bound to an address. Messages and notifications may arrive
 * later, so tests drain or wait where they depend on them. One table-driven test builds a rig of
 * its own for each case, because it needs a different template.
 */
#include "model/map/memory_map.h"
#include "model/map/switch_addresses.h"
#include "platform/memapi/mem_task.h"
#include "platform/memapi/simple_notifier.h"
#include "service/api/memory_service.h"
#include "tests/model/link_after_the_rules.h"
#include "tests/service/service_fixture.h"

#include <QSignalSpy>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

/// Counts how often it is told to look at its address again.
struct Watcher : CSimpleNotifier {
    // The recording is connected last, so seen holds what is signalled after the binding and not
    // the value that the binding itself may show.
    Watcher(IMemAPI& service, const QString& name, int index)
    {
        setNamedAddress(name);
        service.MAPI_connectProxy(this, index);
        setAlwaysUpdate(true);
        connect(this, &CSimpleNotifier::valueChanged, [this](int value) { seen.push_back(value); });
    }

    // Compares the latest value alone, so values passed on the way, such as 42 before 43, do no
    // harm.
    bool comesToSee(int value) const
    {
        return waitUntil([&] { return !seen.empty() && seen.back() == value; });
    }

    std::vector<int> seen;
};

class Values : public ServiceFixture {
protected:
    QString text(int kind, const QString& name, int index, int value = 0)
    {
        // The temporary Watcher turns the name into an address and is gone after this line, so the
        // address is copied.
        const auto at = Watcher(api(), name, index).address();
        // A text that the call must replace: a result of "" then means that it was really emptied.
        QString text = "untouched";
        api().MAPI_valueText(at.middle, kind, &text, nullptr, value, 0, at.high, at.low);
        return text;
    }
};

TEST_F(Values, NamesStandForAnAddressAtEachIndex)
{
    using Address = std::optional<std::array<int, 3>>;
    // An empty address means that the proxy must not be connected. Parts run from 0 to 15, so
    // index 16 finds nothing. With '#' the index is added to the low byte: 0x0D + 20. In a name of
    // two halves, 17 is past the first and falls to the second as 17 - 16 = 1, while 20 is past
    // both. An unknown parameter still connects, with 0 as its high and low bytes.
    const struct {
        const char* name;
        int index;
        Address expected;
    } cases[] = {
        {"FEkMixPart/kPartVolume", 3, {{0x37, 3, 0x0D}}},
        {"fdkMixPart/kPartVolume", 0, {{0x37, 1, 0x0D}}},
        {"FEkMixPart/kPartVolume", 16, {}},
        {"03kEditorSwitches/kPartInsert", 99, {{1, 3, 2}}},
        {"05kCommon/kCommARPType", 7, {{0x36, 0, 0x14}}},
        {"00kCommonChorus/kChoParam16", 0, {{0x36, 2, 0x20}}},
        {"02kMixPart", 0, {{0x37, 2, 0}}},
        {"FEkMixPart/@kPartRcvSw1", 2, {{0x37, 2, 0x21}}},
        {"00kMixPart/@kPartVolume", 20, {}},
        {"00kMixPart/#kPartVolume", 20, {{0x37, 0, 0x0D + 20}}},
        {"FEkMixPart/kPartVolume;04FEkMixPart/kPartPan", 17, {{0x37, 1, 0x0E}}},
        {"FEkMixPart/kPartVolume;04FEkMixPart/kPartPan", 20, {}},
        {"FEkDrumKey/kDrmKeyWaveNumber", 72, {{0x47, 72, 6}}},
        {"04kMixPart/kNoSuchThing", 0, {{0, 4, 0}}},
        {"F", 0, {}},
        {"FEkMixPart/kPartVolume", -1, {}},
    };
    for (const auto& c : cases) {
        const Watcher proxy(api(), c.name, c.index);
        const auto& at = proxy.address();
        // The address counts only when the proxy is connected; otherwise an empty one is compared.
        EXPECT_EQ(proxy.isConnected() ? Address({at.high, at.middle, at.low}) : Address(), c.expected)
            << c.name << ' ' << c.index;
    }

    NamedParameterInfo info{"kCommonReverb/kRevPan"};
    api().MAPI_namedParameterInfo(&info);
    // High and middle byte in one number: 0x36 and 0x01.
    EXPECT_EQ(info.addressPart, 0x3601);
    EXPECT_EQ(info.low, 0x23);
}

TEST_F(Values, AnEditIsStoredSentAndShown)
{
    const Watcher volume(api(), PartVolume, 3);
    QSignalSpy dirty(&qt(), &VarukIMemAPIQObject::onDirty);
    ASSERT_FALSE(hostSeesChanges());

    setValue(PartVolume, 42, 3);
    setValue(PartVolume, 43, 3);
    EXPECT_TRUE(volume.comesToSee(43));
    drain();
    EXPECT_THAT(instrument.read({0x37, 3, 0x0D}), ElementsAre(43));
    EXPECT_TRUE(hostSeesChanges());
    EXPECT_TRUE(qt().isDocDirty());
    // Two edits, one signal: the second finds the document dirty already.
    EXPECT_EQ(dirty.count(), 1);
}

TEST_F(Values, AnUnchangedValueIsOnlySentIfItSelectsAVoice)
{
    // Writes back the value just read, which must neither send a message nor count as a change.
    setValue(PartVolume, value(PartVolume));
    EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty());
    EXPECT_FALSE(hostSeesChanges());

    const char* bank = "FEkMixPart/kPartBankSelMSB";
    setValue(bank, value(bank));
    EXPECT_THAT(instrumentPorts.takeSent(), SizeIs(1));
}

TEST_F(Values, AnAddressThatNamesNothingIsRefused)
{
    const Bytes before = multiImage();
    EXPECT_EQ(api().MAPI_setValue(0x37, 0x7F, 0, 5, 0, 1), E_FAIL);
    // Cut to eight bits, 0x137 would be 0x37 and the -256 below would be part 0, both of them
    // valid. The calls must refuse such numbers, not shorten them.
    EXPECT_EQ(api().MAPI_setValue(0x137, 0x0D, 0, 5, 0, 1), E_FAIL);
    EXPECT_EQ(api().MAPI_setValue(0x37, 0x0D, -256, 5, 0, 1), E_FAIL);
    EXPECT_EQ(multiImage(), before);
    EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty());

    bool shown = false;
    EXPECT_EQ(api().MAPI_queryParameter(0x37, 0x7F, 0, &shown, nullptr), E_FAIL);
    // The flag is set to true even though the query fails.
    EXPECT_TRUE(shown);
}

TEST_F(Values, SwitchesActOnTheParametersBehindThem)
{
    const int volume = value(PartVolume, 2);
    setValue(PartMute, 1, 2);
    drain();
    // A mute reaches the instrument as volume 0, while the editor keeps the volume that it will
    // need again.
    EXPECT_THAT(instrument.read({0x37, 2, 0x0D}), ElementsAre(0));
    EXPECT_EQ(value(PartVolume, 2), volume);
    EXPECT_EQ(value(PartMute, 2), 1);

    const Watcher panSwitch(api(), "FEkEditorSwitches/kPartPanSw", 5);
    ASSERT_EQ(panSwitch.getValue(), 1);
    setValue("FEkMixPart/kPartRcvSw2", 0, 5);
    EXPECT_TRUE(panSwitch.comesToSee(0));
    setValue("FEkEditorSwitches/kPartPanSw", 1, 5);
    // The pan switch is bit 1 of this parameter. All bits were cleared above, so setting it gives
    // 1 << 1 = 2.
    EXPECT_EQ(value("FEkMixPart/kPartRcvSw2", 5), 2);
}

/// The model's table of the second pass over a link, on an installation whose multi template is that user's
/// own, edited through the service's set-value slot as a control or an add-on edits.
TEST(LinkAfterTheRules, ThroughTheServiceTheSecondPassChoosesByTheStoredDataAndTheByteBeforeAsLeft)
{
    constexpr short Part = 0x37;
    constexpr short Volume = 0x0D;
    constexpr short Channel = 0x11;
    constexpr short Receive = 0x1F;
    // Two ways to make the same edit, by the whole byte or by one switch; every row must come out
    // the same for both.
    const struct {
        const char* name;
        std::function<HRESULT(IMemAPI&, short part, int receiveSwitch)> edit;
    } ways[] = {
        {"the parameter of the receive switches",
         [](IMemAPI& api, short part, int receiveSwitch) {
             return api.MAPI_setValue(Part, Receive, part, 1 << receiveSwitch, 0, 1);
         }},
        {"a receive switch",
         [](IMemAPI& api, short part, int receiveSwitch) {
             return api.MAPI_setValue(ReceiveSwitchHigh, static_cast<short>(receiveSwitch), part, 1, 0, 1);
         }},
    };
    for (const LinkAfterTheRulesRow& row : linkAfterTheRulesRows()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(row.name) + ", " + way.name);
            // The template has to be written before the service reads the installation, hence a
            // rig for each case.
            ServiceRig rig([](TemporaryInstallation& installation) {
                installation.write("ZEVOVIRI/RAZAVAV6/QFRAZAVAV6.tpm",
                                   channelChoosesTheCase().fileContents());
            });
            IMemAPI& api = rig.api();
            auto& service = static_cast<VarukIMemAPI&>(api);
            const auto part = static_cast<short>(row.part);
            {
                const LockedMemory memory = service.memory();
                ASSERT_EQ(memory->multiMap()->memory().GetBlockCount(), 3)
                    << "the test's own template is loaded";
                // Puts the row's bytes straight into the map, past the set-value call that is
                // under test. The scope ends before the drain, and the locked memory is released
                // with it.
                for (const auto& [address, data] : row.memory) {
                    std::ranges::copy(
                        hex(data),
                        memory->multiMap()->memory().FindParam(at(address)).value().current().begin());
                }
            }
            rig.drain();
            // Empties the record, so that the messages compared below come from the edit alone.
            rig.instrumentPorts.takeSent();

            EXPECT_EQ(way.edit(api, part, row.receiveSwitch), S_OK);
            // Gives the name and the range of the volume as one string, with two hex digits each:
            // limits of 0 and 127 end it in "00..7f". The case that the link chose can be read
            // from that.
            const auto caseOfVolume = [&] {
                QString name;
                api.MAPI_valueText(part, TextKind::ParameterName, &name, nullptr, 0, 0, Part, Volume);
                return QString("%1 %2..%3")
                    .arg(name)
                    .arg(api.MAPI_minValue(Part, Volume, part, nullptr), 2, 16, QChar('0'))
                    .arg(api.MAPI_maxValue(Part, Volume, part, nullptr), 2, 16, QChar('0'))
                    .toStdString();
            };
            EXPECT_EQ(api.MAPI_value(Part, Receive, part, 0, nullptr), hex(row.receive).at(0));
            EXPECT_EQ(api.MAPI_value(Part, Channel, part, 0, nullptr), hex(row.channel).at(0));
            EXPECT_EQ(caseOfVolume(), row.volume);
            Texts sent;
            std::ranges::transform(rig.instrumentPorts.takeSent(), std::back_inserter(sent), toHex);
            EXPECT_EQ(sent, row.sent);

            // Applies the link once more to the data as the edit left it, which may choose another
            // case than the edit did; the row names both.
            service.memory()->multiMap()->reapplyInitLink({ParameterMidiType, {Part, part, Receive}});
            EXPECT_EQ(caseOfVolume(), row.nextReading) << "as the next reading of the link";
        }
    }
}

TEST_F(Values, TextsComeFromStylesBanksAndTransferLists)
{
    EXPECT_EQ(text(TextKind::Value, "FEkMixPart/kPartPan", 0, 64), "C");
    EXPECT_EQ(text(TextKind::Value, PartMute, 0, 1), "1");
    EXPECT_EQ(text(TextKind::ParameterName, PartVolume, 0), "Volume");
    EXPECT_EQ(text(TextKind::BulkOutName, PartVolume, 0, DrumUser), "Drum User");
    EXPECT_EQ(text(TextKind::BulkRequestName, PartVolume, 0, 99), "");

    qt().setVoiceName(NormalUser2, 4, "Fifth");
    // Together with the bank number 63 already set for this part, the 9 selects the second normal
    // bank, as the next line confirms.
    setValue("FEkMixPart/kPartBankSelLSB", 9, 1);
    EXPECT_EQ(qt().bankTableID(1), NormalUser2);
    EXPECT_EQ(text(TextKind::PartVoiceName, PartVolume, 1, 4), "Fifth");
    EXPECT_EQ(text(TextKind::PartBankName, PartVolume, 1), qt().shortBankName(63, 9));
    QString byNumbers;
    // For this kind, the places of the address carry the bank's two numbers, 9 and 63, and no part
    // is involved. The same voice asked for through part 1 must give the same text.
    api().MAPI_valueText(0, TextKind::BankVoiceText, &byNumbers, nullptr, 4, 0, 9, 63);
    EXPECT_TRUE(byNumbers.contains("Fifth"));
    EXPECT_EQ(text(TextKind::PartVoiceText, PartVolume, 1, 4), byNumbers);
}

TEST_F(Values, VoiceNamesReachTheEditBufferAndNeverMasterVolume)
{
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"FEkNormalElement/kNrmElmWaveNumber", 3},    {"FEkDrumKey/kDrmKeyWaveNumber", 72},
        {"00kNormalAudition/kNrmAudPhraseNumber", 0}, {"00kDrumAudition/kDrmAudPhraseNumber", 0},
        {"00kPluginAudition/kPlgAudPhraseNumber", 0},
    };
    // Holds the master volume as well, so the comparison at the end would reveal a value that
    // strayed there.
    const Bytes multi = multiImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Watcher watcher(api(), c.name, c.index);
        const auto& at = watcher.address();
        const int highest = api().MAPI_maxValue(at.high, at.low, at.middle, nullptr);
        EXPECT_GE(highest, 127);
        setValue(c.name, highest, c.index);
        EXPECT_TRUE(watcher.comesToSee(highest));
        // A plain number would mean that no name was found for the value.
        EXPECT_NE(text(TextKind::Value, c.name, c.index, highest), QString::number(highest));
        // Even the highest value must go out as one message.
        EXPECT_THAT(instrumentPorts.takeSent(), SizeIs(1));
    }
    drain();
    EXPECT_EQ(instrument.rejectedCount(), 0);
    EXPECT_EQ(multiImage(), multi);
}

TEST_F(Values, BindingATreeSignalsEachValueOnceAndFollowsTheIndex)
{
    setValue(PartVolume, 11, 1);
    setValue(PartVolume, 22, 2);
    QObject panel;
    // The notifier sits two levels below the panel, so the binding has to search deeper than the
    // direct children. The panel owns both objects.
    auto* volume = new CSimpleNotifier(new QObject(&panel));
    volume->setNamedAddress(PartVolume);
    std::vector<int> seen;
    QObject::connect(volume, &CSimpleNotifier::valueChanged, [&](int value) {
        EXPECT_TRUE(volume->isSilent());
        seen.push_back(value);
    });

    api().MAPI_connectWidgetTree(&panel, 1);
    api().MAPI_connectWidgetTree(&panel, 2);
    EXPECT_THAT(seen, ElementsAre(11, 22));
    // Moving to index 2 must also take the observer away from its address at index 1.
    EXPECT_EQ(api().MAPI_findObserver(observerKey(0x37, 0x0D, 1)), nullptr);

    // From here on, binding the tree must do nothing, so seen keeps its two values.
    api().MAPI_closingDown(true);
    api().MAPI_connectWidgetTree(&panel, 1);
    EXPECT_THAT(seen, SizeIs(2));
}

TEST_F(Values, BlockAlertsReachEveryParameter)
{
    Watcher first(api(), MasterVolume, 0);
    Watcher last(api(), "FEkMixPart/kPartEQHiGain", 15);
    // One watcher sits on the master volume and one on the last part, and both must hear of it.
    // Their values are checked without a wait, so the alerts have to arrive during the loop.
    for (int block = 0; block < api().MAPI_blockCount(nullptr); ++block)
        api().MAPI_task(nullptr)->alertBlock(block);
    EXPECT_FALSE(first.seen.empty());
    EXPECT_FALSE(last.seen.empty());
}

TEST_F(Values, ACancelledVoiceChoicePutsTheMultiBack)
{
    const Bytes before = multiImage();
    // Keeps a copy of the multi, which the reset further down puts back over both edits.
    qt().getVoiceParameterData();
    setValue("FEkMixPart/kPartPrgNo", 17, 4);
    setValue(PartVolume, 3, 4);
    qt().resetVoiceParameterData();
    EXPECT_EQ(multiImage(), before);

    // With no edit between copy and reset, putting the multi back must not mark the document as
    // changed.
    markAllSaved();
    qt().getVoiceParameterData();
    qt().resetVoiceParameterData();
    EXPECT_FALSE(qt().isDocDirty());
}

} // namespace
