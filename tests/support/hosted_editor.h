#pragma once

#include "host/host_window.h"
#include "host/midi/software_ports.h"
#include "instrument/virtual_instrument.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temporary_installation.h"

#include <atomic>

class IMemAPI;
class QAction;
class QMdiArea;

/// The real host with the real libraries in the test's process, on an installation of its own. It is wired to
/// a virtual instrument and to a pair of ports on which the test can play the control surface.
///
/// The offer to receive the presets, which follows every start without them, is declined unless the test
/// expects that dialog.
class HostedEditor {
public:
    /// Sits in a cable: may change a message, or empty it to lose it. Called on the ports' thread.
    using Damage = std::function<void(Bytes&)>;

    HostedEditor();
    ~HostedEditor();

    /// Starts the host and waits for the first editor window. Settings, project, installation and instrument
    /// outlast a quit.
    void start();
    /// Closes the window as the user would, which saves the project.
    void quit();

    HostWindow& window() { return *m_window; }
    QMdiArea& workspace();
    /// The service behind the controls on screen.
    IMemAPI& memory();

    /// The editor's menu item with this text, apart from "&", a final "..." and the shortcut. Null if none.
    QAction* menuItem(const QString& text);
    /// Chooses it. A modal command returns when `dialogs` has played it to its end.
    void choose(const QString& menuItemText);

    /// Waits until everything that the editor has sent has reached its peer.
    void drainOutput();
    /// How many messages have gone to the instrument.
    int messagesSent() const { return m_sent; }
    void damageOutgoing(Damage damage);
    void damageIncoming(Damage damage);

    /// Call before start() to have the surface's ports in the settings. `listener` gets what the editor sends
    /// there, on the ports' thread.
    void connectSurface(std::function<void(ByteView)> listener);
    /// Plays a message of the control surface, once the editor listens.
    void playSurface(const Bytes& message);

    TemporaryInstallation installation;
    VirtualInstrument instrument;
    DialogScript dialogs;
    /// May be changed before start().
    PortDrivers drivers;
    QString projectPath;

private:
    std::vector<Bytes> answer(ByteView message);

    std::mutex m_mutex;
    Damage m_outgoingDamage;
    Damage m_incomingDamage;
    std::atomic<int> m_sent = 0;
    std::shared_ptr<SoftwarePorts> m_surfacePorts;
    std::unique_ptr<HostWindow> m_window;
};

/// Puts a pair of ports into the editor's settings.
void choosePortsInSettings(int pair, const PortIds& ports);
