/*
 * Turns clicks and keys into parameter values, and values back into a checked state and a picture.
 * A switch emits toggled, which leads to handleStateChanged and on to the memory or the notifier;
 * a value arrives through follow and ends in showValue. Settings and cut pictures lie in m_data,
 * which buttons may share, so polishing shares first and cuts afterwards.
 */
#include "widgets/on_off_button.h"

#include "platform/memapi/simple_notifier.h"
#include "platform/utilities/utilities.h"
#include "widgets/common/object_name.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {

constexpr std::chrono::milliseconds PressedLookLingers(100);
/// A strip of this many frames ends with the disabled one even if nobody says so.
constexpr int FullStrip = 4;

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

COnOffButton::COnOffButton(QWidget* parent, const char* name)
    : QPushButton(parent)
    , BoundControl(this, Operations::WithoutAlternativeDefault)
    , ControlLook(this)
{
    nameObject(*this, name);
    m_data->key = name;
    setCheckable(true);
    setAutoDefault(false);
    setNumDefaultKind(0);
    m_writing = connect(this, &QPushButton::toggled, this,
                        [this](bool on) { handleStateChanged(on ? Qt::Checked : Qt::Unchecked); });
}

COnOffButton::~COnOffButton()
{
    // Let go before the sweep: members outlive the destructor's body, so this button would
    // otherwise still hold its pictures while unused frames are looked for.
    m_data = nullptr;
    ImageStrip::forgetUnusedFrames();
}

void COnOffButton::disconnectAutomaticObserver()
{
    disconnect(m_writing);
}

void COnOffButton::setSelectionObject(CSimpleNotifier* selection)
{
    if (m_selection)
        disconnect(m_selection, &CSimpleNotifier::valueChanged, this, nullptr);
    m_selection = selection;
    if (selection)
        connect(selection, &CSimpleNotifier::valueChanged, this, [this] { refresh(); });
}

int COnOffButton::onValue() const
{
    return boolClipValue() == 0 ? 1 : boolClipValue() - 1;
}

void COnOffButton::follow(const std::uint8_t* data, int operation, std::uint32_t extra)
{
    // Tested first, so that an explicit value is shown even with a notifier set. The cast to int
    // restores a negative value that setNonBoolValue passed as unsigned.
    if (operation == ShowExtra) {
        apply(*this, int(extra), nullptr, ProxyOperation::Refresh);
    } else if (m_selection) {
        setWidgetShowState(this);
        apply(*m_selection, m_selection->getValue(), data, operation);
    } else {
        BoundControl::follow(data, operation, extra);
    }
}

void COnOffButton::showValue(int value)
{
    // With boolClipValue 3 the on value is 2: a 2 checks the button and a 0 unchecks it, and
    // inverted logic swaps the two. A change emits toggled, so handleStateChanged runs for shown
    // values too and asks isSilent() before it writes.
    setChecked((value == onValue()) != invertedLogic());
}

void COnOffButton::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    updateErasePixmap();

    const bool on = state == Qt::Checked;
    const int value = on != invertedLogic() ? onValue() : 0;
    // A radio member goes off because another has just written its own value.
    if (isSilent() || (!on && value == 0 && isRadioMember()))
        return;
    if (!writeValue(value) && m_selection)
        m_selection->setValue(value);
}

bool COnOffButton::refusesSwitching() const
{
    if (!isRadioMember())
        return false;
    return m_selection ? m_selection->getValue() == onValue() : memAPIReady() && memoryValue() == onValue();
}

bool COnOffButton::hitButton(const QPoint& point) const
{
    return rect().contains(point) && !refusesSwitching();
}

void COnOffButton::mousePressEvent(QMouseEvent* event)
{
    if (disabledUI() || m_pressedLook || event->button() != Qt::LeftButton)
        return;
    const bool atOnce = switchesOnPush();
    setClicked(!atOnce);
    QPushButton::mousePressEvent(event);
    // Passing the press on as a release completes the click now; the real release then finds the
    // button up and switches nothing.
    if (atOnce)
        QPushButton::mouseReleaseEvent(event);
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* event)
{
    // switchesOnPush() must be asked before the base class toggles the button. The delay holds
    // back just the look, not the switching.
    if (m_pressedLook && !disabledUI() && !switchesOnPush() && !m_data->firstPicture.isNull())
        QTimer::singleShot(PressedLookLingers, this, &COnOffButton::clickDelayDone);
    else
        clickDelayDone();
    QPushButton::mouseReleaseEvent(event);
}

void COnOffButton::clickDelayDone()
{
    setClicked(false);
}

bool COnOffButton::setClicked(bool pressed)
{
    updateErasePixmap();
    return std::exchange(m_pressedLook, pressed);
}

void COnOffButton::keyPressEvent(QKeyEvent* event)
{
    const bool toggles = focusColor().isValid() && isArrowKey(event->key());
    // The push button would switch on the release of these two.
    const bool clicks = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    // hitButton guards only against the mouse, so keys need their own test. Accepting the event
    // keeps a refused key from reaching the parent.
    if ((toggles || clicks) && refusesSwitching())
        event->accept();
    else if (toggles)
        toggle();
    else
        QPushButton::keyPressEvent(event);
}

void COnOffButton::setDisabledUI(bool disabled)
{
    BoundControl::setDisabledUI(disabled);
    updateErasePixmap();
}

void COnOffButton::setFocusColor(const QColor& color)
{
    m_data->focusColor = color;
    setFocusPolicy(Qt::StrongFocus);
}

bool COnOffButton::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        sharePictures();
        reloadImage();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::Hide) {
        // The release will not come, and a button that looks pressed takes no further press.
        clickDelayDone();
    }
    return QPushButton::event(event);
}

void COnOffButton::sharePictures()
{
    // Emptying the key makes this a single attempt. Buttons with several categories keep their own
    // data, because the pictures lie in m_data while the chosen category belongs to each button.
    // Once data are shared, a setter that writes to m_data changes every button that holds them.
    const QString key = std::exchange(m_data->key, {});
    TCacheServer* cache =
        key.isEmpty() || nImageCategories() != 1 ? nullptr : findCacheServer(parentWidget());
    if (!cache)
        return;
    if (auto shared = std::dynamic_pointer_cast<COnOffButton_PD>(cache->shareCachedData(key, m_data)))
        m_data = std::move(shared);
}

void COnOffButton::setCurrentImage(int category)
{
    if (category < 0 || category >= nImageCategories())
        return;
    m_category = category;
    reloadImage();
}

void COnOffButton::reloadImage()
{
    COnOffButton_PD& data = *m_data;
    const int frames = data.strip.frames;
    if (frames == 0 || data.refCount > 1 || data.strip.frameSize().isEmpty())
        return;

    data.firstPicture = cutPicture(0);
    data.secondPicture = frames > 1 ? cutPicture(1) : data.firstPicture;
    // Needs the two pictures above, as statePicture reads them. Unless hasDisableImage is set, a
    // strip of two frames shows the on picture for pressed and the first for disabled; a third
    // frame is the pressed one, and a fourth the disabled one.
    data.pressedPicture = frames > 2 ? cutPicture(2) : statePicture(true);
    data.disabledPicture =
        data.hasDisableImage || frames == FullStrip ? cutPicture(frames - 1) : data.firstPicture;
    setFixedSize(data.firstPicture.deviceIndependentSize().toSize());
    if (data.strip.categories <= 1)
        data.strip.pixmap = {};
    updateErasePixmap();
}

QPixmap COnOffButton::cutPicture(int frame) const
{
    const ImageStrip& strip = m_data->strip;
    if (m_surround.isNull())
        return strip.sharedFrame(frame, m_category);

    // A 20 by 10 frame in a 30 by 16 surround leaves a border of 10 by 6 and is drawn at 5, 3. A
    // frame larger than the surround sets the size itself.
    const QSize size = strip.frameSize().expandedTo(m_surround.deviceIndependentSize().toSize());
    const QSize border = size - strip.frameSize();
    QPixmap picture(size * strip.pixmap.devicePixelRatio());
    picture.setDevicePixelRatio(strip.pixmap.devicePixelRatio());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, m_surround);
    // Source replaces the surround's pixels, alpha included, so the surround does not show through
    // transparent parts of a frame.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    strip.draw(painter, frame, m_category, {border.width() / 2, border.height() / 2});
    return picture;
}

const QPixmap& COnOffButton::statePicture(bool on) const
{
    return on != imagesSwapped() ? m_data->firstPicture : m_data->secondPicture;
}

const QPixmap& COnOffButton::staticPixmap()
{
    // The order sets the precedence: blinking outranks the disabled look, and a press suspends
    // blinking.
    if (!m_pressedLook && blinkingMode())
        return statePicture(blinkPhase());
    if (!isEnabled())
        return m_data->disabledPicture;
    if (m_pressedLook && useTrackingImage())
        return m_data->pressedPicture;
    return statePicture(isChecked());
}

bool COnOffButton::blinkPhase()
{
    bool lit = false;
    // Connected on demand while drawing; UniqueConnection, which needs a member function and not a
    // lambda, keeps repeated draws from adding connections.
    if (const QTimer* timer = memAPI() ? memAPI()->MAPI_blinkingTimer(&lit, nullptr) : nullptr)
        connect(timer, &QTimer::timeout, this, &COnOffButton::updateErasePixmapSlot, Qt::UniqueConnection);
    return lit;
}

void COnOffButton::repaintScreenPrimitive(QPainter& painter)
{
    if (showsFocus(focusColor()))
        painter.drawPixmap(0, 0, NS_Utilities::applyFocusHilite(focusColor(), staticPixmap()));
    else if (!isEnabled() && !hasDisableImage())
        painter.drawPixmap(0, 0, NS_Utilities::applyGreyTransformation(statePicture(isChecked())));
    else
        painter.drawPixmap(0, 0, staticPixmap());
}
