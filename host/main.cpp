#include "host/appearance.h"
#include "host/class_loader.h"
#include "host/host_window.h"
#include "host/midi/software_ports.h"
#include "host/midi/system_ports.h"
#include "instrument/virtual_instrument.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontMetrics>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QThreadPool>

#include <csignal>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

/// The project's path, or an empty one. Read before there is a window system, so that --help needs none.
QString readCommandLine(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QObject::tr("Runs the VARUK RQ editor on this machine's MIDI ports and on a virtual instrument."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        "PROJECT",
        QObject::tr(
            "The file that keeps sounds, ports and windows: loaded at the start, saved on request and at "
            "the end. Without it, one in your data folder is used."),
        "[PROJECT]");
    parser.process(application);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);
    return parser.positionalArguments().value(0);
}

/// The virtual instrument, which comes to life when it is first sent something: its memory is large, and many
/// sessions never speak to it. Called on the ports' thread.
class InstrumentWhenNeeded {
public:
    std::vector<VirtualInstrument::Bytes> receive(ByteView message)
    {
        std::call_once(m_made, [this] { m_instrument = std::make_unique<VirtualInstrument>(); });
        return m_instrument->receive(message);
    }

private:
    std::once_flag m_made;
    std::unique_ptr<VirtualInstrument> m_instrument;
};

PortDrivers allPortDrivers()
{
    const auto instrument = std::make_shared<InstrumentWhenNeeded>();
    const auto virtualPorts = std::make_shared<SoftwarePorts>(
        VirtualInstrumentPortName, [instrument](ByteView message) { return instrument->receive(message); });
    offerFirstPorts(virtualPorts->ids(), VirtualInstrumentPortName);

    PortDrivers drivers = systemPortDrivers(ProductName);
    drivers.insert(drivers.begin(), virtualPorts);
    return drivers;
}

/// Ctrl+C, a polite kill and a closed terminal end the program with the project kept, and without a question
/// that nobody might be there to answer.
void endOnSignals(HostWindow& window)
{
    static const int wakeUp = eventfd(0, EFD_CLOEXEC);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, [](int) { eventfd_write(wakeUp, 1); });

    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        eventfd_t count = 0;
        eventfd_read(wakeUp, &count);
        window.end();
    });
}

} // namespace

int main(int argc, char** argv)
{
    const QString projectPath = readCommandLine(argc, argv);
    // A JACK server that dies leaves a broken socket behind.
    std::signal(SIGPIPE, SIG_IGN);

    const QApplication application(argc, argv);
    applyHostAppearance();
    // Qt paints large areas on the threads of a pool, as many as there are cores, and each of them keeps a
    // heap of its own from then on. Where that pool is the global one, as in Qt 6.4, one thread is enough:
    // the painting thread waits for the fill either way, and the window starts no slower with one than two.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Qt reads the system's fonts when a text is first measured, which the window does only once the editor
    // has loaded. They are read meanwhile; Qt's font database has a lock of its own.
    const std::jthread fonts([] { QFontMetrics(QFont()).height(); });
    try {
        HostWindow window(allPortDrivers(), projectPath);
        endOnSignals(window);
        if (!window.open())
            return 1;
        return window.isEnding() ? 0 : QApplication::exec();
    } catch (const HostError& error) {
        qCritical("%s", error.what());
        QMessageBox::critical(nullptr, ProductName, QString::fromUtf8(error.what()));
        return 1;
    }
}
