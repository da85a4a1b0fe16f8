#pragma once

#include "platform/system/export.h"

#include <QLabel>
#include <QPointer>

/// The small yellow label that shows a control's value while the pointer is over it. It is the control's
/// sibling, so that it can reach beyond it; it shows and hides itself. The control deletes it.
class VARUK_EXPORT ValueTip : public QLabel {
    Q_OBJECT
public:
    explicit ValueTip(QWidget& control);

    /// Fits the tip to the text.
    void setText(const QString& text);
    /// Shows the tip below its control, above its siblings, as the pointer entering the control does.
    void appear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_control;
};

class VARUK_EXPORT CDialTip : public ValueTip {
    Q_OBJECT
public:
    using ValueTip::ValueTip;
};

class VARUK_EXPORT CFaderTip : public ValueTip {
    Q_OBJECT
public:
    using ValueTip::ValueTip;
};
