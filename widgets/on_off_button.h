#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/control_look.h"
#include "widgets/common/image_cache.h"
#include "widgets/common/image_strip.h"

#include <QPointer>
#include <QPushButton>

class CSimpleNotifier;

/// A switch bound to one parameter, drawn from a strip of the frames on, off, pressed and (last) disabled.
/// Buttons on one address with different `boolClipValue`s form a radio group. Without an address it is a
/// plain toggle button.
///
/// The strip is cut when the button is polished, and again by `reloadImage` and `setCurrentImage`.
class VARUK_EXPORT COnOffButton : public QPushButton, public BoundControl, public ControlLook {
    Q_OBJECT
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setimagesSwapped)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    VARUK_BOUND_CONTROL

public:
    enum TOnOffStateTrigger { buttonRelease, buttonPush };
    Q_ENUM(TOnOffStateTrigger)

    /// Under a TCacheServer, buttons of the same name share the pictures and settings of the first.
    explicit COnOffButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~COnOffButton() override;

    bool invertedLogic() const { return m_data->invertedLogic; }
    int boolClipValue() const { return m_data->boolClipValue; }
    bool hasOffState() const { return m_data->hasOffState; }
    bool disableAutoHide() const override { return m_data->disableAutoHide; }
    bool hasDisableImage() const { return m_data->hasDisableImage; }
    bool useTrackingImage() const { return m_data->useTrackingImage; }
    bool imagesSwapped() const { return m_data->imagesSwapped; }
    /// A strip of one category is let go once it has been cut.
    const QPixmap& combinedImage() const { return m_data->strip.pixmap; }
    int nSubImages() const { return m_data->strip.frames; }
    int nImageCategories() const { return m_data->strip.categories; }
    const QColor& focusColor() const { return m_data->focusColor; }
    const QPixmap& pixmap() const { return m_surround; }
    /// A picture in whose middle the frames are set.
    void setPixmap(const QPixmap& surround) { m_surround = surround; }

    /// Sets the pressed look, and returns what it was.
    bool setClicked(bool pressed);

    virtual TOnOffStateTrigger onStateTrigger() const { return m_data->onStateTrigger; }
    virtual TOnOffStateTrigger offStateTrigger() const { return m_data->offStateTrigger; }
    /// The picture for the present state.
    virtual const QPixmap& staticPixmap();
    virtual bool blinkingMode() const { return false; }

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    /// Writes what a `Qt::CheckState` stands for.
    virtual void handleStateChanged(int state);
    /// The button is then on while the parameter does not hold the on value.
    void setInvertedLogic(bool inverted) { m_data->invertedLogic = inverted; }
    /// 0 makes the on value 1; any other n makes it n - 1, and the button a member of a radio group.
    void setBoolClipValue(int value) { m_data->boolClipValue = value; }
    /// Lets a member of a radio group be switched off, which writes 0.
    void setHasOffState(bool has) { m_data->hasOffState = has; }
    /// Makes the button ignore the mouse.
    void setDisabledUI(bool disabled) override;
    void updateErasePixmapSlot() { updateErasePixmap(); }
    void setDisableAutoHide(bool disable) { m_data->disableAutoHide = disable; }
    void setOnStateTrigger(COnOffButton::TOnOffStateTrigger trigger) { m_data->onStateTrigger = trigger; }
    void setOffStateTrigger(COnOffButton::TOnOffStateTrigger trigger) { m_data->offStateTrigger = trigger; }
    void setCombinedImage(const QPixmap& strip) { m_data->strip.pixmap = strip; }
    void setnSubImages(int frames) { m_data->strip.frames = quint8(frames); }
    void setnImageCategories(int categories) { m_data->strip.categories = quint8(categories); }
    void setFocusColor(const QColor& color);
    void setHasDisableImage(bool has) { m_data->hasDisableImage = has; }
    void setUseTrackingImage(bool use) { m_data->useTrackingImage = use; }
    void setimagesSwapped(bool swapped) { m_data->imagesSwapped = swapped; }
    void reloadImage();
    /// Shows a value as if the memory held it.
    void setNonBoolValue(int value) { process(nullptr, ShowExtra, quint32(value)); }
    /// The button then follows the notifier, and writes to it unless it is connected to the memory.
    void setSelectionObject(CSimpleNotifier* selection);
    /// Selects a column of the strip.
    void setCurrentImage(int category);

signals:
    void valueChanged(int value);

protected slots:
    void clickDelayDone();

protected:
    /// From now on switching writes nothing.
    void disconnectAutomaticObserver();

    void follow(const std::uint8_t* data, int operation, std::uint32_t extra) override;
    void showValue(int value) override;

    bool event(QEvent* event) override;
    bool hitButton(const QPoint& point) const override;
    void paintEvent(QPaintEvent*) override { paintLook(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The operation of `process` that takes the value from `extra`.
    static constexpr int ShowExtra = -1;

    struct COnOffButton_PD : TCachedData {
        TOnOffStateTrigger onStateTrigger = buttonRelease;
        TOnOffStateTrigger offStateTrigger = buttonRelease;
        int boolClipValue = 0;
        ImageStrip strip{{}, 0};
        QPixmap firstPicture;
        QPixmap secondPicture;
        QPixmap pressedPicture;
        QPixmap disabledPicture;
        QColor focusColor;
        bool invertedLogic = false;
        bool disableAutoHide = false;
        bool hasDisableImage = false;
        bool useTrackingImage = true;
        bool imagesSwapped = false;
        bool hasOffState = false;
    };

    int onValue() const;
    bool isRadioMember() const { return boolClipValue() != 0 && !hasOffState(); }
    /// A radio member that is on cannot be switched off, neither by the mouse nor by a key.
    bool refusesSwitching() const;
    bool switchesOnPush() const { return (isChecked() ? offStateTrigger() : onStateTrigger()) == buttonPush; }
    const QPixmap& statePicture(bool on) const;
    QPixmap cutPicture(int frame) const;
    bool blinkPhase();
    void sharePictures();

    std::shared_ptr<COnOffButton_PD> m_data = std::make_shared<COnOffButton_PD>();
    QPixmap m_surround;
    int m_category = 0;
    bool m_pressedLook = false;
    QPointer<CSimpleNotifier> m_selection;
    QMetaObject::Connection m_writing;
};
