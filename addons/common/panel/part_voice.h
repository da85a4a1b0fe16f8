#pragma once

#include "platform/memapi/simple_notifier.h"

#include <QPointer>

#include <functional>

inline constexpr int PartCount = 16;

/// Follows which voice a part plays. Its notifiers are children of their receiver, so they move to another
/// part when the receiver's widget tree is bound anew.
class PartVoice {
public:
    /// `changed` also runs when the selection stays and the voice behind it may have been replaced.
    void watch(IMemAPI& memory, int part, QObject* receiver, const std::function<void(int)>& changed);

    bool isWatched() const { return m_program && m_program->memAPIReady(); }
    /// These three only while isWatched().
    QString name() const;
    QString bankName() const;
    QString category() const;

private:
    QPointer<CSimpleNotifier> m_program;
    QPointer<CSimpleNotifier> m_bankLsb;
    QPointer<CSimpleNotifier> m_bankMsb;
};
