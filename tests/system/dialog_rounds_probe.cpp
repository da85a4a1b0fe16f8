#include "interfaces/editor_windows.h"
#include "platform/memapi/mem_api.h"
#include "platform/memapi/mem_proxy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

/// Defined where a sanitizer has taken the allocator's place.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::weak, gnu::visibility("default")]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

/// The dialogs of the editor's commands, which it opens one after the other. Those that are only commands
/// (the manual, the file commands) have no dialog of their own. The presets come first: while they are
/// missing, the editor offers them by itself a moment after its start, and then opens no second offer.
constexpr int Dialogs[] = {
    Command::ReceivePresets,
    Command::About,
    Command::ReceiveVoices,
    Command::ReceiveMulti,
    Command::Setup,
    Command::TransmitVoices,
    Command::TransmitMulti,
    Command::SampleVoiceList,
    Command::ArpeggioSelect,
    Command::VoiceList,
    Command::TransmitMemoryVoice,
    Command::Store,
    Command::DrumWaveSelect,
    Command::PhraseSelect,
    Command::ElementWaveSelect,
    Command::KeyArpeggioSelect,
};

long residentKilobytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

std::size_t heapInUse()
{
    if (__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

bool isFull(const QWidget& dialog)
{
    const auto* bar = dialog.findChild<QProgressBar*>();
    return bar && bar->value() == 100;
}

/// Plays the user: opens every dialog of a round, receives a bank and the presets where they are offered,
/// and closes what closes by hand. After each round it says how much memory the host holds.
class DialogRounds : public QObject {
public:
    explicit DialogRounds(int rounds)
        : m_rounds(rounds)
    {
        m_user.callOnTimeout(this, &DialogRounds::play);
        // Timers run only once the application is complete.
        QMetaObject::invokeMethod(
            this, [this] { m_user.start(10); }, Qt::QueuedConnection);
    }

private:
    void play()
    {
        if (!m_memory && !(m_memory = visibleEditor()))
            return;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
            return;
        }
        if (m_next == std::size(Dialogs)) {
            m_next = 0;
            report();
            if (++m_round == m_rounds) {
                m_user.stop();
                std::fprintf(stderr, "done\n");
                return;
            }
        }
        const int command = Dialogs[m_next++];
        // Not from within this timer's own call, which must go on answering the dialog.
        QMetaObject::invokeMethod(
            this, [this, command] { openEditor(m_memory->MAPI_cs(), WindowGuid::Dialogs, command); },
            Qt::QueuedConnection);
    }

    static IMemAPI* visibleEditor()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* control = dynamic_cast<TMemProxy*>(widget);
            if (control && control->memAPI() && widget->isVisible())
                return control->memAPI();
        }
        return nullptr;
    }

    void answer(QDialog& dialog)
    {
        const QString name = dialog.objectName();
        const bool first = m_answering != &dialog;
        m_answering = &dialog;
        if (name == "ReceiveDialog" || name == "PresetReceiveDialog") {
            // The first entry of the one is a bank of user voices.
            auto* start = dialog.findChild<QAbstractButton*>("StartButton");
            if (first) {
                start->click();
            } else if (start->isVisible()) {
                const auto* status = dialog.findChild<QGroupBox*>("GroupBox");
                std::fprintf(stderr, "%s: %s\n", qPrintable(name),
                             status           ? qPrintable(status->title())
                             : isFull(dialog) ? "full"
                                              : "not full");
                dialog.findChild<QAbstractButton*>("CloseButton")->click();
            }
        } else if (name == "ReceivingDialog" || name == "TransmittingDialog") {
            // They end by themselves once the transfer has.
        } else if (first) {
            dialog.reject();
        }
    }

    void report()
    {
        std::fprintf(stderr, "round %d heap %zu resident %ld\n", m_round, heapInUse(), residentKilobytes());
    }

    const int m_rounds;
    QTimer m_user;
    IMemAPI* m_memory = nullptr;
    QPointer<QDialog> m_answering;
    std::size_t m_next = 0;
    int m_round = 0;
};

} // namespace

/// Opens and closes every dialog of the host's editor round after round, as many rounds as its argument says.
class DialogRoundsProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "dialog_rounds_probe.json")

public:
    QObject* create(const QString&, const QString& rounds) override
    {
        return new DialogRounds(rounds.toInt());
    }
};

#include "dialog_rounds_probe.moc"
