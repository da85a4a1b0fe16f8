#include "tests/addons/panel_test.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

#include <QtMath>

namespace {

class PanelLook : public PanelTest {
protected:
    /// Every text that a panel shows in a box of fixed size and does not fit there, with its box.
    static std::vector<std::string> textsThatDoNotFit(const QWidget& panel)
    {
        std::vector<std::string> misfits;
        for (const QWidget* widget : panel.findChildren<QWidget*>()) {
            const QString text = shownText(*widget);
            if (text.isEmpty() || !widget->isVisibleTo(&panel))
                continue;
            const QSizeF needed = QFontMetricsF(widget->font()).size(0, text);
            const QRect box = widget->contentsRect();
            // A line may reach a pixel into the box's edge: the descent below the baseline is mostly empty.
            if (qCeil(needed.width()) > box.width() || qCeil(needed.height()) > box.height() + 1)
                misfits.push_back(QString("%1 '%2' needs %3 x %4 in %5 x %6")
                                      .arg(widget->objectName(), text)
                                      .arg(qCeil(needed.width()))
                                      .arg(qCeil(needed.height()))
                                      .arg(box.width())
                                      .arg(box.height())
                                      .toStdString());
        }
        return misfits;
    }

    static QString shownText(const QWidget& widget)
    {
        if (const auto* slider = qobject_cast<const CTextSlider*>(&widget))
            return slider->text();
        if (const auto* popup = qobject_cast<const CPopup*>(&widget))
            return popup->text();
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            return label->text();
        return {};
    }
};

/// What a frame paints of itself, without its controls.
QImage ownPainting(QWidget& frame)
{
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    frame.render(&image, {}, {}, QWidget::DrawWindowBackground);
    return image;
}

/// Gives the control the keys, and waits until it has them: the offer of preset voices may come and go at any
/// time after the start and leave no window active, and a control in an inactive window draws no focus.
void takeTheFocus(QWidget& control)
{
    control.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] {
        if (!control.window()->isActiveWindow())
            control.window()->activateWindow();
        control.setFocus(Qt::TabFocusReason);
        return control.hasFocus();
    }));
}

/// The control's look without the focus and with it, both in an active window, so that nothing but the focus
/// changes its colours.
std::pair<QImage, QImage> withoutAndWithTheFocus(QWidget& control)
{
    takeTheFocus(control);
    control.clearFocus();
    const QImage plain = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    takeTheFocus(control);
    return {plain, control.grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

/// How much lighter the control's look grows where it changes when the control takes the focus; on the
/// panels' dark ground a darker mark is hardly seen.
double focusMark(QWidget& control)
{
    const auto [plain, marked] = withoutAndWithTheFocus(control);
    double lighter = 0;
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb before = plain.pixel(x, y);
            const QRgb after = marked.pixel(x, y);
            lighter += qGray(after) - qGray(before);
            changed += before != after;
        }
    }
    return changed == 0 ? 0 : lighter / changed;
}

/// How much light the focus adds to the control, spread over all of it: a mark as bright as the dials' that
/// is no more than a dotted hairline is hardly seen.
double focusLight(QWidget& control)
{
    const auto [plain, marked] = withoutAndWithTheFocus(control);
    double lighter = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x)
            lighter += std::max(0, qGray(marked.pixel(x, y)) - qGray(plain.pixel(x, y)));
    }
    return lighter / (plain.width() * plain.height());
}

TEST_F(PanelLook, TheSwitchesMarkTheFocusAsPlainlyAsTheDials)
{
    QWidget& strip = *mixer().findChildren<QWidget*>("ChannelStrip").at(0);
    const double dial = focusMark(*strip.findChild<QWidget*>("ChPan"));
    EXPECT_GT(dial, 20);
    for (const char* name : {"InsertionButton", "MuteButton", "SoloButton"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(focusMark(*strip.findChild<QWidget*>(name)), dial * 0.7);
    }
}

TEST_F(PanelLook, ValueBoxesAndListsMarkTheFocusAsPlainlyAsTheDials)
{
    const auto shown = [](QWidget& panel, const char* className) -> QWidget& {
        for (QWidget* control : panel.findChildren<QWidget*>()) {
            if (control->inherits(className) && control->isVisible())
                return *control;
        }
        throw std::runtime_error(std::string("No ") + className);
    };
    QWidget& common = commonDetail();
    showPage(common, 1);
    const double dial = focusLight(shown(common, "CDial"));
    const struct {
        const char* name;
        QWidget& control;
    } cases[] = {
        {"value box", shown(common, "CTextSlider")},
        {"list of the detail panel", shown(common, "CPopup")},
        {"value box of a part", shown(partDetail(4), "CTextSlider")},
        {"list of the master strip", *mixer().findChild<QWidget*>("ReverbType")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(focusLight(c.control), dial * 0.7);
    }
}

// A page's picture is decoded for its showing, also ahead of it, and given up when another page is shown.
TEST_F(PanelLook, EveryPageShowsItsOwnPictureEachTimeItComesBack)
{
    const struct {
        QWidget* panel;
        std::vector<const char*> pictures;
    } panels[] = {
        {&commonDetail(),
         {"CommonDetailArpeggiator", "CommonDetailReverb", "CommonDetailChorus", "CommonDetailMEQ",
          "CommonDetailMasterEffect", "CommonDetailInsertionSw", "CommonDetailControlNumber"}},
        {&partDetail(0),
         {"PartDetailGeneral", "PartDetailNoteVelo", "PartDetailPitch", "PartDetailAEG", "PartDetailFEG",
          "PartDetailPartEQ", "PartDetailRcvSw"}},
    };
    for (const auto& [panel, pictures] : panels) {
        for (const int page : {0, 1, 2, 3, 4, 5, 6, 0, 6}) {
            showPage(*panel, page);
            const auto* pages = panel->findChild<QStackedWidget*>("TabPages");
            auto* frame = pages->currentWidget()->findChildren<QFrame*>().at(0);
            const QImage expected = QImage(QString(":/images/varuk_%1.png").arg(pictures.at(page)))
                                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(ownPainting(*frame), expected) << pictures.at(page);
        }
    }
}

// The controls narrow a text that is too wide, but what the instrument's own names and values need should fit
// without that, and the captions cannot narrow at all.
TEST_F(PanelLook, EveryTextFitsItsBox)
{
    editor.receivePresets();
    editor.receiveMulti();
    EXPECT_THAT(textsThatDoNotFit(mixer()), testing::IsEmpty());

    for (QWidget* panel : {&commonDetail(), &partDetail(0)}) {
        for (int page = 0; page < 7; ++page) {
            showPage(*panel, page);
            EXPECT_THAT(textsThatDoNotFit(*panel), testing::IsEmpty()) << pageName(*panel).toStdString();
        }
    }

    // The effects' parameters are named by their type, which the mixer shows too.
    const QWidget& strips = mixer();
    QWidget& common = commonDetail();
    const std::pair<int, const char*> effects[] = {{1, "FCkCommonReverb/kRevType"},
                                                   {2, "FCkCommonChorus/kChoType"},
                                                   {4, "FCkCommonMasterEF/kMasterEFType"}};
    for (const auto& [page, type] : effects) {
        showPage(common, page);
        const auto address = editor.address(type);
        const auto range = [&](auto bound) {
            return (editor.memory().*bound)(address.high, address.low, address.middle, nullptr);
        };
        const int first = range(&IMemAPI::MAPI_minValue);
        const int last = range(&IMemAPI::MAPI_maxValue);
        ASSERT_GT(last, first) << type;
        for (int value = first; value <= last; ++value) {
            editor.set(address, value);
            ASSERT_TRUE(waitUntil([&] {
                return controlAt<CPopup>(common, type).text() == editor.text(address, TextKind::Value);
            }));
            EXPECT_THAT(textsThatDoNotFit(common), testing::IsEmpty()) << type << " = " << value;
            EXPECT_THAT(textsThatDoNotFit(strips), testing::IsEmpty()) << type << " = " << value;
        }
    }
}

} // namespace
