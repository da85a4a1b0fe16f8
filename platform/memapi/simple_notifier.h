#pragma once

#include "platform/memapi/mem_proxy.h"

#include <QObject>

/// A proxy without a face: it holds a value and signals its changes. Unbound, the value is its own.
/// Like every proxy it is bound anew by a MAPI_connectWidgetTree over its parent. GUI thread.
class VARUK_EXPORT CSimpleNotifier : public QObject, public TMemProxy {
    Q_OBJECT

public:
    explicit CSimpleNotifier(QObject* parent = nullptr);

    /// A child of `receiver` that calls `slot` with each later value of the address. It replaces `previous`,
    /// which is deleted.
    template <class Receiver, class Slot>
    static CSimpleNotifier* Create(IMemAPI& memory, Receiver* receiver, const QString& namedAddress,
                                   int index, Slot slot, CSimpleNotifier* previous = nullptr)
    {
        delete previous;
        auto* notifier = new CSimpleNotifier(receiver);
        notifier->setNamedAddress(namedAddress);
        memory.MAPI_connectProxy(notifier, index);
        connect(notifier, &CSimpleNotifier::valueChanged, receiver, slot);
        return notifier;
    }

    int getValue() const;
    void setValue(int value);
    /// Signals every refresh, also one that finds the value unchanged.
    void setAlwaysUpdate(bool always) { m_alwaysUpdate = always; }

    void process(const std::uint8_t* data, int operation, std::uint32_t extra) override;
    void connectMemAPI() override;

signals:
    void valueChanged(int value);

private:
    void report(int value, bool evenIfUnchanged);

    int m_value = 0;
    bool m_alwaysUpdate = false;
};
