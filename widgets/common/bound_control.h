#pragma once

#include "platform/memapi/mem_proxy.h"

#include <QObject>
#include <chrono>
#include <functional>

Q_DECLARE_INTERFACE(TMemProxy, "TMemProxy")

/// Ties a widget to one address of the parameter memory: it follows the value there and writes what the user
/// does, never its own echo. A control that is not connected to an address neither reads nor writes.
///
/// `process` may be called from any thread; all else belongs to the GUI thread.
class VARUK_EXPORT BoundControl : public TMemProxy {
public:
    void process(const std::uint8_t* data, int operation, std::uint32_t extra) override;
    void connectMemAPI() override;
    /// Shows what the memory holds now.
    void refresh() { process(nullptr, ProxyOperation::Refresh, 0); }
    QObject* qObject();

protected:
    /// Which operations of `process` the control carries out. The others only refresh it.
    enum class Operations { RefreshOnly, WithoutAlternativeDefault, All };
    /// While a panel is being bound its signals are blocked, so a control that signals only changes waits
    /// for the refresh that follows.
    enum class Loading { OnFirstRefresh, OnConnection };

    /// How long a control whose signals are blocked waits before it tries to send them again.
    static constexpr std::chrono::milliseconds HeldSignalsDelay{50};

    BoundControl(QWidget* widget, Operations operations, Loading loading = Loading::OnFirstRefresh);

    /// Called silently before every `showValue`.
    virtual void showRange(int /*minimum*/, int /*maximum*/) {}
    /// The control calls `writeValue` as for any change: it is silenced unless the value is to be stored.
    virtual void showValue(int value) = 0;
    /// Sends the value signals although nothing may have changed.
    virtual void announceValue() {}

    /// The part of `process` that runs on the GUI thread.
    virtual void follow(const std::uint8_t* data, int operation, std::uint32_t extra);
    /// Carries out an operation on a value that `source` holds, and shows the outcome.
    void apply(const TMemProxy& source, int value, const std::uint8_t* data, int operation);

    /// Stores the value and sends it to the instrument. False if the control is silent or not connected.
    bool writeValue(int value);
    void saveForUndo();

    /// These three answer 0 unless the control is connected.
    int memoryMinimum() const;
    int memoryMaximum() const;
    int sampleRate() const;
    short partNumber() const { return short(address().middle + address().firstIndex); }
    QString valueText(int tableId, int value, QPixmap* picture = nullptr, bool variant = false) const;
    /// The value that a typed number stands for. Where the memory cannot tell, it is the one whose text
    /// comes closest; where no text is a number, the number itself.
    int valueFromNumber(int tableId, double number, const std::function<QString(int)>& textFor) const;

private:
    int defaultValue(const TMemProxy& source, bool alternative) const;

    QWidget* m_widget;
    Operations m_operations;
    Loading m_loading;
    /// Requests for the value signals that arrived on another thread.
    std::atomic<int> m_announcementsOwed = 0;
};

/// Follows the properties of a widget class that derives from BoundControl, and publishes the binding's own
/// properties and slots.
#define VARUK_BOUND_CONTROL                                                                                  \
    Q_INTERFACES(TMemProxy)                                                                                  \
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)                                 \
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)                                        \
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)                               \
public:                                                                                                      \
    Q_SLOT void process(const quint8* data, int operation, quint32 extra) override                           \
    {                                                                                                        \
        BoundControl::process(data, operation, extra);                                                       \
    }                                                                                                        \
    Q_SLOT void setNamedAddress(const QString& name) final                                                   \
    {                                                                                                        \
        BoundControl::setNamedAddress(name);                                                                 \
    }                                                                                                        \
    Q_SLOT void setUndoEnable(bool enable) final                                                             \
    {                                                                                                        \
        BoundControl::setUndoEnable(enable);                                                                 \
    }                                                                                                        \
    Q_SLOT void setNumDefaultKind(int count) final                                                           \
    {                                                                                                        \
        BoundControl::setNumDefaultKind(count);                                                              \
    }
