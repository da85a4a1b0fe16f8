/*
 * Builds the controls of a panel in a common style, and the frames that paint its background
 * pictures. Each add function creates a widget as a child of the place's parent, which then owns
 * it, and sets its geometry, address, image and colours as its kind needs. A frame has its
 * background decoded on another thread when it is about to be shown, collects it at the first
 * paint and lets go of it when hidden.
 */
#include "addons/common/panel/controls.h"

#include "addons/common/images.h"
#include "widgets/common/object_name.h"
#include "widgets/common/shared_palette.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/hotspot_label.h"
#include "widgets/on_off_button.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <vector>

namespace {

// The position counts from the parent's top left corner, and the parent deletes the control.
template <class Control>
Control* add(const Place& place, const QSize& size)
{
    auto* control = new Control(place.parent);
    nameObject(*control, place.name);
    control->setGeometry({place.position, size});
    return control;
}

// For controls that the mouse works on and that stand for a value at an address. Controls without
// an address, or without the hand cursor, start from add() instead.
template <class Control>
Control* addBound(const Place& place, const QSize& size, const QString& address)
{
    auto* control = add<Control>(place, size);
    control->setNamedAddress(address);
    control->setCursor(Qt::PointingHandCursor);
    return control;
}

// Each colour goes to three roles, so that a widget looks the same whether it paints as a window,
// a button or a text field.
std::array<RoleColour, 6> displayColours(const QColor& text, const QColor& background)
{
    return {{{QPalette::WindowText, text},
             {QPalette::ButtonText, text},
             {QPalette::Text, text},
             {QPalette::Window, background},
             {QPalette::Button, background},
             {QPalette::Base, background}}};
}

/// A display's, and those of the grid that a pop-up opens.
std::vector<RoleColour> popupColours()
{
    constexpr QColor Edge(66, 72, 83);
    const auto display = displayColours(PanelColour::Display, Qt::black);
    // Starts from the six display roles and adds those for edges and highlighting, which a plain
    // display does not set.
    std::vector<RoleColour> colours(display.begin(), display.end());
    colours.insert(colours.end(), {{QPalette::Light, Edge},
                                   {QPalette::Shadow, Edge},
                                   {QPalette::Midlight, Qt::black},
                                   {QPalette::Dark, Qt::black},
                                   {QPalette::HighlightedText, Qt::black},
                                   {QPalette::Highlight, QColor(0, 214, 220)},
                                   {QPalette::BrightText, Qt::white}});
    return colours;
}

} // namespace

QFont panelFont(int pixels)
{
    QFont font;
    // The first of these fits the boxes and is installed with the editor.
    font.setFamilies({"Liberation Sans", "Arial", "Helvetica"});
    // In pixels, not points, so that the text keeps its proportion to boxes that are laid out in
    // pixels too.
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

void setColours(QWidget& widget, const QColor& text, const QColor& background)
{
    setSharedColours(widget, displayColours(text, background));
}

ImageFrame::ImageFrame(QWidget* parent, const char* name)
    : QFrame(parent)
{
    nameObject(*this, name);
    setLineWidth(0);
}

ImageFrame::ImageFrame(QWidget* parent, const char* name, const QString& image)
    : ImageFrame(parent, name)
{
    setBackground(image);
}

void ImageFrame::setBackground(const QString& image)
{
    m_imageName = image;
    // Has to go before prepareBackground(), which does nothing while a background is held, and
    // paintEvent() would go on showing the old picture.
    m_background = nullptr;
    // The size is read without decoding the picture, so the frame can be laid out at once.
    resize(embeddedImageSize(image));
    // Unless it is on a page behind another, it is painted once the rest of its window is built.
    if (isVisibleTo(window()))
        prepareBackground();
    update();
}

// Starts decoding unless the picture is already held or there is none. Calling it twice for the
// same picture is cheap: the new ComingImage joins the decoding under way before the old one is
// let go. Replacing a different picture's decoding may wait for that one to end.
void ImageFrame::prepareBackground()
{
    if (!m_background && !m_imageName.isEmpty())
        m_coming = ComingImage(m_imageName, ComingImage::Use::Backdrop);
}

void ImageFrame::showEvent(QShowEvent*)
{
    prepareBackground();
}

// Not declared opaque: Qt would cut the frames out of their parent, and painting round the holes costs more
// than painting twice.

void ImageFrame::paintEvent(QPaintEvent* event)
{
    if (!m_background && !m_imageName.isEmpty()) {
        // Waits for the decoding under way, or decodes here if none was started. By the time
        // m_coming is cleared the result has been taken, so clearing it does not wait.
        m_background = embeddedBackdrop(m_imageName);
        m_coming = {};
    }
    // A frame without an image paints nothing, and its parent shows through.
    if (!m_background)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_background->paint(painter, event->rect());
}

void ImageFrame::hideEvent(QHideEvent*)
{
    // The cache frees a large backdrop only once no frame holds it, at the next call of
    // embeddedBackdrop(). The name stays, so that showEvent() can start over. If the decoding is
    // still running and nobody else shares it, clearing m_coming waits for its end.
    m_background = nullptr;
    m_coming = {};
}

CDial* addDial(const Place& place, const ControlImage& image, const QString& address)
{
    // The dial has the size of one frame, not of the strip: 64 frames of 40 by 40 make a strip
    // 2560 high, but a dial of 40 by 40.
    auto* dial = addBound<CDial>(place, image.size, address);
    dial->setRange(0, 127);
    dial->setnSubImages(image.frames);
    dial->setCombinedImage(embeddedImage(image.name));
    dial->setTransparent(true);
    dial->setFocusColor(PanelColour::Focus);
    return dial;
}

CFader* addFader(const Place& place, const QString& thumb, const QString& address)
{
    // The size is fixed here because the image passed in is that of the thumb alone, not of the
    // whole fader.
    auto* fader = addBound<CFader>(place, {20, 132}, address);
    fader->setThumbImage(embeddedImage(thumb));
    fader->setFlipValues(true);
    fader->setRange(0, 255);
    fader->setTableId(TextKind::Value);
    fader->setFocusColor(PanelColour::Focus);
    fader->setNumberToolTip(true);
    return fader;
}

CTextSlider* addValueText(const Place& place, const QString& address)
{
    // Made with add() and not addBound(), so it gets its address below but no hand cursor.
    auto* slider = add<CTextSlider>(place, {56, 11});
    setColours(*slider, PanelColour::Display);
    slider->setNamedAddress(address);
    slider->setFormatLabel("%3.2f");
    slider->setRangeDiv(1);
    slider->setClickStepping(true);
    slider->setUseTableId(true);
    slider->setTableId(TextKind::Value);
    slider->setEnableFocusRect(true);
    return slider;
}

CPopup* addPopup(const Place& place, const QSize& size, const QString& address)
{
    auto* popup = addBound<CPopup>(place, size, address);
    // The wider set of colours, since the grid that opens needs edges and a highlight as well.
    setSharedColours(*popup, popupColours());
    popup->setFont(panelFont(SmallText));
    popup->setButtonTextColor(PanelColour::Display);
    popup->setEnableFocusRect(true);
    popup->setGrouping(false);
    popup->setLabelSizeToContents(true);
    popup->setGreyOnDisable(true);
    return popup;
}

// Sets no address, so it also serves buttons that stand for no value; addSwitch() adds one.
COnOffButton* addButton(const Place& place, const QString& image, int frames, const QSize& size)
{
    auto* button = add<COnOffButton>(place, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setnSubImages(frames);
    button->setCombinedImage(embeddedImage(image));
    return button;
}

COnOffButton* addSwitch(const Place& place, const ControlImage& image, const QString& address)
{
    // The picture's own record gives the frame count and size, so these cannot disagree with the
    // image.
    auto* button = addButton(place, image.name, image.frames, image.size);
    button->setNamedAddress(address);
    button->setInvertedLogic(true);
    button->setFocusColor(PanelColour::Focus);
    return button;
}

COnOffButton* addDummyButton(QWidget* parent)
{
    // Never placed or sized, and hidden without keyboard focus, so the user cannot reach it; the
    // parent deletes it.
    auto* button = new COnOffButton(parent, "DummyButton");
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

CLabelDisplay* addLabel(const Place& place, const QSize& size, const QColor& colour)
{
    auto* label = add<CLabelDisplay>(place, size);
    // The transparent background lets the panel's picture show behind the text.
    setColours(*label, colour, Qt::transparent);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// A label that can be clicked all over. The hot spot is one pixel larger on each side: for a label
// of 50 by 12 it starts at (-1, -1) and measures 52 by 14, which keeps the outermost pixels inside
// it.
CHotspotLabel* addHotspot(const Place& place, const QSize& size, const QColor& colour, const QColor& focus)
{
    auto* label = add<CHotspotLabel>(place, size);
    setColours(*label, colour);
    // A hot spot does not include its edge.
    label->setHotSpot(label->rect().adjusted(-1, -1, 1, 1));
    label->setFocusColor(focus);
    label->setInverseColorOnFocus(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}
