#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/popup.h"
#include "widgets/popup_item.h"
#include "widgets/text_slider.h"

#include <set>

namespace {

using Address = VirtualInstrument::Address;

constexpr int PartBlock = 0x37;
constexpr int CommonBlock = 0x36;
constexpr int PartSwitches = 1;
constexpr int ReceiveSwitches = 2;
enum PartSwitch { Mute, Solo, Insertion };

constexpr Address at(int high, int middle, int low)
{
    return {std::uint8_t(high), std::uint8_t(middle), std::uint8_t(low)};
}

/// Does to the control what a user would do to change it. A control of any other class changes by a click.
void operate(QWidget* control)
{
    if (auto* popup = qobject_cast<CPopup*>(control)) {
        QTest::mousePress(popup, Qt::LeftButton);
        ASSERT_TRUE(popup->PopupItem());
        QTest::mouseClick(popup->PopupItem()->cells().at(popup->currentSelection() == 1 ? 2 : 1),
                          Qt::LeftButton);
    } else if (auto* fader = qobject_cast<CFader*>(control)) {
        const QPoint thumb = fader->sliderRect().center();
        QTest::mousePress(fader, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(fader, thumb + QPoint(0, 20));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, thumb + QPoint(0, 20));
    } else if (auto* dial = qobject_cast<CDial*>(control)) {
        QTest::keyClick(dial, dial->value() < dial->maximum() ? Qt::Key_Up : Qt::Key_Down);
    } else if (auto* text = qobject_cast<CTextSlider*>(control)) {
        const int y = text->value() < text->maxValue() ? 1 : text->height() - 1;
        QTest::mouseClick(text, Qt::LeftButton, {}, {10, y});
    } else {
        QTest::mouseClick(control, Qt::LeftButton);
    }
}

class ControlWalk : public PanelTest {
protected:
    void SetUp() override { editor.receiveMulti(); }

    /// A number in seven bits to the byte.
    int read(Address address, std::size_t size = 1) const
    {
        int value = 0;
        for (const std::uint8_t byte : editor.instrument.read(address, size))
            value = value << 7 | byte;
        return value;
    }

    bool isSilent(int part) const { return read(at(PartBlock, part, 0x0D)) == 0; }

    /// What the instrument has made of the parameter or switch.
    int instrumentValue(const TMemProxy& proxy) const
    {
        const auto [high, middle, low] =
            std::tuple(proxy.address().high, proxy.address().middle, proxy.address().low);
        if (high == ReceiveSwitches)
            return read(at(PartBlock, middle, 0x1F + low / 8)) >> low % 8 & 1;
        if (high == PartSwitches && low == Insertion)
            return read(at(CommonBlock, 0, 0x60), 4) >> middle & 1;
        if (high == PartSwitches)
            return low == Mute ? isSilent(middle) : !isSilent(middle) && isSilent((middle + 1) % 16);
        static const QRegularExpression twoBytes("Type$|Param\\d+$|Detune$|Swing$|Rate$");
        return read(at(high, middle, low), proxy.namedAddress().contains(twoBytes) ? 2 : 1);
    }

    void expectInInstrument(const TMemProxy& proxy, int value)
    {
        editor.drainOutput();
        EXPECT_EQ(instrumentValue(proxy), value);
    }

    void check(QWidget* control, TMemProxy& proxy)
    {
        const int before = proxy.memoryValue();
        // A dial follows the text above it, which has just been changed.
        if (const auto* dial = qobject_cast<CDial*>(control)) {
            ASSERT_TRUE(waitUntil([&] { return dial->value() == before; }));
        }
        const int instrumentBefore = instrumentValue(proxy);
        operate(control);
        EXPECT_NE(proxy.memoryValue(), before);
        m_edited[proxy.address().key()] = proxy.address();

        // An effect's type travels as a code, which only the way back can check.
        if (qobject_cast<CPopup*>(control)) {
            editor.drainOutput();
            EXPECT_NE(instrumentValue(proxy), instrumentBefore);
            return;
        }
        expectInInstrument(proxy, proxy.memoryValue());

        // Switches go back: a solo would hide the next mute, and only eight insertions can be on.
        if (control->metaObject() == &COnOffButton::staticMetaObject) {
            QTest::keyClick(control, Qt::Key_Space);
            expectInInstrument(proxy, before);
        }
    }

    /// Checks the bound controls that can be seen under `root`, and returns how many parameters they edit.
    int walk(const QWidget& root, std::optional<int> part = {})
    {
        std::set<ObserverKey> addresses;
        for (QWidget* control : root.findChildren<QWidget*>()) {
            auto* proxy = dynamic_cast<TMemProxy*>(control);
            if (!proxy || proxy->namedAddress().isEmpty())
                continue;
            SCOPED_TRACE(qPrintable(proxy->namedAddress() + " as " + control->metaObject()->className()));
            // A misspelt name resolves to the address of the master volume.
            EXPECT_EQ(proxy->address().high == 0, proxy->namedAddress().endsWith("kCommMasterVol"));
            EXPECT_EQ(proxy->address().middle, part.value_or(proxy->address().middle));
            addresses.insert(proxy->address().key());
            if (control->isVisible())
                check(control, *proxy);
            else
                EXPECT_THAT(qPrintable(proxy->namedAddress()), testing::HasSubstr("Param"));
        }
        return static_cast<int>(addresses.size());
    }

    /// Walks every page whose tab shows, so that a new page is walked too.
    std::vector<int> walkPages(QWidget& panel, std::optional<int> part = {})
    {
        std::vector<int> counts;
        for (int page = 0; const QWidget* tab = panel.findChild<QWidget*>(QString("Tab%1").arg(page));
             ++page) {
            if (tab->isHidden())
                continue;
            showPage(panel, page);
            counts.push_back(walk(*panel.findChild<QStackedWidget*>()->currentWidget(), part));
        }
        return counts;
    }

    std::vector<int> editedValues()
    {
        std::vector<int> values;
        for (const auto& [key, address] : m_edited)
            values.push_back(editor.value(address));
        return values;
    }

private:
    std::map<ObserverKey, NAMED_ADRS_ITEM> m_edited;
};

TEST_F(ControlWalk, EveryControlOfEveryPanelReachesItsAddressInTheInstrument)
{
    const QWidget& mixerPanel = mixer();
    const auto strips = mixerPanel.findChildren<QWidget*>("ChannelStrip");
    ASSERT_EQ(strips.size(), 16);
    for (int part = 0; part < 16; ++part) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(shows(*strips[part], QString("Part %1").arg(part + 1)));
        EXPECT_EQ(walk(*strips[part], part), 10);
    }
    EXPECT_EQ(walk(*mixerPanel.findChild<QWidget*>("MasterStrip")), 9);

    EXPECT_THAT(walkPages(commonDetail()), testing::ElementsAre(17, 19, 20, 17, 18, 20, 7));
    EXPECT_THAT(walkPages(partDetail(2), 2), testing::ElementsAre(5, 6, 7, 4, 7, 7, 17));
    EXPECT_EQ(editor.instrument.rejectedCount(), 0);

    const std::vector<int> edited = editedValues();
    editor.receiveMulti();
    EXPECT_EQ(editedValues(), edited);
}

} // namespace
