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

#include <atomic>
#include <cstdio>
#include <malloc.h>
#include <vector>

/// Defined where a sanitizer has taken the allocator's place.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::weak, gnu::visibility("default")]] std::size_t __sanitizer_get_current_allocated_bytes();

/// Qt's hooks for tools that follow its objects: a version, a size, Qt's version, then what it calls as each
/// object is made and destroyed.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {

/// Counts the objects that are made and destroyed from now on, on any thread.
class ObjectCount {
public:
    static void start()
    {
        s_earlierAdd = reinterpret_cast<Callback>(qtHookData[AddObject]);
        s_earlierRemove = reinterpret_cast<Callback>(qtHookData[RemoveObject]);
        qtHookData[AddObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveObject] = reinterpret_cast<quintptr>(&removed);
    }

    /// Those made since, less those destroyed since.
    static long now() { return s_count; }

private:
    using Callback = void (*)(QObject*);
    static constexpr int AddObject = 3;
    static constexpr int RemoveObject = 4;

    static void added(QObject* object)
    {
        ++s_count;
        if (s_earlierAdd)
            s_earlierAdd(object);
    }

    static void removed(QObject* object)
    {
        --s_count;
        if (s_earlierRemove)
            s_earlierRemove(object);
    }

    static inline std::atomic<long> s_count = 0;
    static inline Callback s_earlierAdd = nullptr;
    static inline Callback s_earlierRemove = nullptr;
};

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
/// and closes what closes by hand. After each round it says how much memory and how many objects and
/// widgets the host holds, and names each dialog of the round before that still exists.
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
        if (first)
            m_shown.emplace_back(&dialog);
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
        // A round takes seconds, time enough for the deletions that the dialogs of the round before asked
        // for.
        for (const QPointer<QDialog>& kept : m_shownBefore) {
            if (kept)
                std::fprintf(stderr, "kept %s\n", qPrintable(kept->objectName()));
        }
        m_shownBefore = std::exchange(m_shown, {});
        std::fprintf(stderr, "round %d heap %zu resident %ld objects %ld widgets %lld\n", m_round,
                     heapInUse(), residentKilobytes(), ObjectCount::now(),
                     static_cast<long long>(QApplication::allWidgets().size()));
    }

    const int m_rounds;
    QTimer m_user;
    IMemAPI* m_memory = nullptr;
    QPointer<QDialog> m_answering;
    std::vector<QPointer<QDialog>> m_shown;
    std::vector<QPointer<QDialog>> m_shownBefore;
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
        ObjectCount::start();
        return new DialogRounds(rounds.toInt());
    }
};

#include "dialog_rounds_probe.moc"
