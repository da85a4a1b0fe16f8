/*
 * Turns a table of controls into widgets on a background picture and keeps the form as large as
 * that picture. A derived form hands its table to addControls, which builds the entries in order.
 * The detail button leads to openDetail and a change of language to languageChange, both left to
 * the derived form.
 */
#include "addons/mixer/strip_form.h"

#include "widgets/dial.h"
#include "widgets/on_off_button.h"
#include "widgets/popup.h"

#include <QEvent>

StripForm::StripForm(QWidget* parent, const char* name, const char* frameName, const QString& image)
    : QWidget(parent)
    , m_frame(new ImageFrame(this, frameName, image))
{
    setObjectName(name);
    setAttribute(Qt::WA_StaticContents);
    setFixedSize(m_frame->size());
}

void StripForm::setUILayer(QWidget* widget, bool collapsible)
{
    // The bit is set before the widget is appended, so its number is the widget's index: a
    // collapsible third widget gives 1U << 2, or 4. Widgets past the last bit join the list
    // without a flag, since shifting that far is undefined.
    if (collapsible && m_uiLayerWidgets.size() < std::numeric_limits<std::uint32_t>::digits)
        m_uiLayerFlags |= 1U << m_uiLayerWidgets.size();
    m_uiLayerWidgets.append(widget);
}

void StripForm::addControls(std::span<const Control> controls)
{
    for (const Control& control : controls)
        addControl(control);
}

void StripForm::addControl(const Control& control)
{
    const Place place{m_frame, control.position, control.name};
    const ControlImage& image = control.image;
    switch (control.kind) {
    case Kind::Dial: addDial(place, image, control.address)->setNumberToolTip(true); break;
    case Kind::Switch: addSwitch(place, image, control.address); break;
    case Kind::Popup: addPopup(place, image.size, control.address)->setFocusColor(PanelColour::Focus); break;
    case Kind::Fader: addFader(place, image.name, control.address); break;
    case Kind::DetailButton:
        COnOffButton* button = addButton(place, image.name, image.frames, image.size);
        button->setFocusColor(PanelColour::Focus);
        connect(button, &COnOffButton::clicked, this, &StripForm::openDetail);
        break;
    }
}

void StripForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}
