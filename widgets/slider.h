#pragma once

#include "widgets/common/range_control.h"

#include <QTimer>
#include <QWidget>

class QStyleOptionSlider;

/// A linear slider whose thumb geometry and mapping between pixels and values a subclass can replace. The
/// minimum lies at the top, or at the start of the line. A slider that is also a `TMemProxy` neither pages on
/// a press beside its thumb nor lets a drag snap back.
class VARUK_EXPORT CSlider : public QWidget, public RangeControl {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)

public:
    enum State { Idle, Dragging, TimingUp, TimingDown };
    enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
    Q_ENUM(TickSetting)

    explicit CSlider(QWidget* parent = nullptr, const char* name = nullptr);
    explicit CSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
            QWidget* parent = nullptr, const char* name = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    bool tracking() const { return m_tracking; }
    TickSetting tickmarks() const { return m_tickmarks; }
    int tickInterval() const { return m_tickInterval; }
    bool horDir() const { return m_horDir; }
    State tracking_state() const { return m_state; }
    /// Pixels from the start of the thumb's travel.
    int sliderStart() const { return m_thumbPosition; }
    QObject* qObject() { return this; }

    virtual void setOrientation(Qt::Orientation orientation);
    /// Whether a drag sets the value at once, and not only at the release.
    virtual void setTracking(bool tracking) { m_tracking = tracking; }
    virtual QRect sliderRect() const;
    virtual void setTickmarks(TickSetting tickmarks);
    virtual void setTickInterval(int interval);
    /// Reverses the sense of Home, End and the wheel.
    void setHorDir(bool reversed) { m_horDir = reversed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    virtual void setValue(int value) { moveTo(value); }
    void addStep() { moveBy(pageStep()); }
    void subtractStep() { moveBy(-qint64(pageStep())); }
    void addLine() { moveBy(lineStep()); }
    void subtractLine() { moveBy(-qint64(lineStep())); }

public:
    /// The value as it is to be laid along the travel from `low` to `high`.
    virtual int applyFlipedTransformation(int value, int low, int high) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    /// The length of the thumb's travel.
    virtual int available() const;
    virtual int tableId() const = 0;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;

signals:
    void valueChanged(int value);
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased();
    /// These two enclose every mouse gesture.
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

protected:
    /// The part of a point or size that lies along the slider's axis.
    int along(QPoint point) const { return m_orientation == Qt::Horizontal ? point.x() : point.y(); }
    int along(QSize size) const { return along(QPoint(size.width(), size.height())); }
    /// Between "length by thickness" and the widget's "width by height".
    QSize oriented(QSize size) const { return m_orientation == Qt::Horizontal ? size : size.transposed(); }

    void valueChange() override;
    /// Puts the thumb where the value is.
    void rangeChange() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void repeatTimeout();

private:
    bool isMemoryProxy() const;
    bool runsRightToLeft() const { return m_orientation == Qt::Horizontal && isRightToLeft(); }
    QStyleOptionSlider styleOption() const;
    bool isTooFarForADrag(QPoint pointer) const;
    void startPaging(bool beforeThumb);
    void turnPage();
    void moveSlider(int position);
    void dragThumbTo(int position, int value);
    void reallyMoveSlider(int position);
    void resetState();

    Qt::Orientation m_orientation;
    State m_state = Idle;
    int m_thumbPosition = 0;
    /// Runs ahead of the value during a drag without tracking.
    int m_thumbValue;
    int m_valueAtPress = 0;
    /// From the start of the thumb to where the drag holds it.
    int m_clickOffset = 0;
    TickSetting m_tickmarks = NoMarks;
    int m_tickInterval = 0;
    bool m_tracking = true;
    bool m_horDir = false;
    QTimer m_repeatTimer;
};
