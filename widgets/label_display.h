#pragma once

#include "widgets/common/control_look.h"
#include "widgets/common/image_strip.h"

#include <QLabel>

/// The panels' text field. It can show an alternative text for a while, and take a typed number.
/// `QLabel::setText` is not virtual: call and connect `CLabelDisplay::setText`.
class VARUK_EXPORT CLabelDisplay : public QLabel, public ControlLook {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)

public:
    explicit CLabelDisplay(QWidget* parent = nullptr, const char* name = nullptr);

    const QColor& focusColor() const { return m_focusColor; }
    int nSubImages() const { return m_background.frames; }
    const QPixmap& combinedImage() const { return m_background.pixmap; }
    bool inverseColorOnFocus() const { return m_inverseColorOnFocus; }
    bool editable() const { return m_editable; }
    const QString& editFormat() const { return m_editFormat; }
    bool isGreyOnDisable() const { return m_greyOnDisable; }
    QObject* qObject() { return this; }

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void setEditable(bool editable) { m_editable = editable; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    void setnSubImages(int frames) { m_background.frames = frames; }
    /// Texts set from now on are passing ones; the present text returns 700 ms after the matching end.
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    void setText(const QString& text);
    /// Leaves out the last two characters.
    void setTextNoUnit(const QString& text);
    void setFocusColor(const QColor& color);
    /// The first frame is the background of the enabled label, the last that of the disabled one.
    void setcombinedImage(const QPixmap& strip) { m_background.pixmap = strip; }
    void setInverseColorOnFocus(bool inverse) { m_inverseColorOnFocus = inverse; }
    /// Without it a disabled label shows no text.
    void setGreyOnDisable(bool grey) { m_greyOnDisable = grey; }
    void acceptNum(double number);

signals:
    void valueChanged(double number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawFocused(QPainter& painter) const;
    void drawText(QPainter& painter, const QColor& color) const;

    ImageStrip m_background;
    QColor m_focusColor;
    QString m_editFormat;
    QString m_normalText;
    int m_alternativeDepth = 0;
    /// Ends whose delay is still running.
    int m_endsUnderWay = 0;
    bool m_inverseColorOnFocus = false;
    bool m_editable = false;
    bool m_greyOnDisable = false;
};
