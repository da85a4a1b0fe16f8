/*
 * Runs the host window inside the test and connects it to a virtual instrument through software
 * ports. What the editor sends arrives in answer() on the ports' thread, passes the optional
 * damage on its way out, and the instrument's replies pass the other on their way back. Tests call
 * start() before they use the window, its workspace, memory or menus, since these exist only
 * between start() and quit().
 */
#include "tests/support/hosted_editor.h"

#include "interfaces/settings.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/waiting.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

IMemAPI* findMemory(const QWidget& window)
{
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Not every widget is a proxy, and a proxy may not have its memory yet, so the first one
        // that has it decides.
        if (const auto* proxy = dynamic_cast<TMemProxy*>(widget); proxy && proxy->memAPI())
            return proxy->memAPI();
    }
    return nullptr;
}

QAction* findItem(const QWidget& menu, const QString& text)
{
    for (QAction* item : menu.actions()) {
        const QMenu* submenu = item->menu();
        if (QAction* found = submenu ? findItem(*submenu, text) : nullptr)
            return found;
        // Drops the shortcut after the tab, the mnemonic mark and the dots: "Save &As...\tCtrl+S"
        // is found as "Save As". An item that opens a submenu is never a result itself; only its
        // contents are searched.
        if (!submenu && item->text().section('\t', 0, 0).remove('&').remove("...").trimmed() == text)
            return item;
    }
    return nullptr;
}

/// The items of every menu, each led by its menu's title, for a failure's message.
QStringList itemTexts(const QWidget& menu)
{
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (const QMenu* submenu = item->menu())
            texts << item->text() + ": " + itemTexts(*submenu).join(", ");
        else if (!item->isSeparator())
            texts << item->text();
    }
    return texts;
}

} // namespace

void choosePortsInSettings(int pair, const PortIds& ports)
{
    EditorSettings settings;
    settings.setValue(PortKeyTable[pair][PortDirection::Input].idSetting, ports.input.toString());
    settings.setValue(PortKeyTable[pair][PortDirection::Output].idSetting, ports.output.toString());
}

HostedEditor::HostedEditor()
    : projectPath(installation.filePath("test.varuk"))
{
    // The ports call back into this object, on their own thread.
    const auto ports = std::make_shared<SoftwarePorts>(VirtualInstrumentPortName,
                                                       [this](ByteView message) { return answer(message); });
    offerFirstPorts(ports->ids(), VirtualInstrumentPortName);
    drivers.push_back(ports);
    dialogs.always("PresetReceiveDialog", [](QDialog& dialog) { dialog.close(); });
}

HostedEditor::~HostedEditor() = default;

void HostedEditor::start()
{
    m_window = std::make_unique<HostWindow>(drivers, projectPath);
    m_window->open();
    m_window->activateWindow();
    // The window alone is not enough: memory() and workspace() dereference what they find, so both
    // must be there before a test goes on.
    ASSERT_TRUE(waitUntil([this] { return findMemory(*m_window) && workspace().isVisible(); }));
    deliverEvents();
}

void HostedEditor::quit()
{
    EXPECT_TRUE(m_window->close());
    // The window is destroyed here, so window() and the other accessors must not be used until the
    // next start().
    m_window.reset();
}

QMdiArea& HostedEditor::workspace()
{
    return *m_window->findChild<QMdiArea*>();
}

IMemAPI& HostedEditor::memory()
{
    return *findMemory(*m_window);
}

QAction* HostedEditor::menuItem(const QString& text)
{
    return findItem(*m_window->findChild<QMenuBar*>(), text);
}

void HostedEditor::choose(const QString& menuItemText)
{
    QAction* item = menuItem(menuItemText);
    const auto* bar = m_window->findChild<QMenuBar*>();
    ASSERT_TRUE(item) << "No menu item " << qPrintable(menuItemText) << " among "
                      << m_window->findChildren<QMenuBar*>().size() << " menu bars; the one searched has "
                      << qPrintable(bar ? itemTexts(*bar).join("; ") : QString("none"));
    // For a modal command this returns only after the dialog has ended.
    item->trigger();
    deliverEvents();
}

void HostedEditor::drainOutput()
{
    ASSERT_TRUE(waitUntil([this] { return m_window->editor().host().router().isDrained(); }));
}

void HostedEditor::damageOutgoing(Damage damage)
{
    // answer() holds this lock for a whole message, so a new damage takes effect between messages.
    // A damage function must therefore not call this method itself, or it would deadlock.
    const std::lock_guard lock(m_mutex);
    m_outgoingDamage = std::move(damage);
}

void HostedEditor::damageIncoming(Damage damage)
{
    const std::lock_guard lock(m_mutex);
    m_incomingDamage = std::move(damage);
}

void HostedEditor::connectSurface(std::function<void(ByteView)> listener)
{
    m_surfacePorts =
        std::make_shared<SoftwarePorts>("Surface", [listener = std::move(listener)](ByteView message) {
            listener(message);
            // The surface never answers by itself; its messages come from playSurface().
            return std::vector<Bytes>();
        });
    drivers.push_back(m_surfacePorts);
    choosePortsInSettings(PortPair::Surface, m_surfacePorts->ids());
}

void HostedEditor::playSurface(const Bytes& message)
{
    // Tries again until the ports accept the message, so a test may call this before the editor
    // has opened them.
    ASSERT_TRUE(waitUntil([&] { return m_surfacePorts->play(message); }));
}

std::vector<Bytes> HostedEditor::answer(ByteView sent)
{
    const std::lock_guard lock(m_mutex);
    Bytes message = toBytes(sent);
    if (m_outgoingDamage)
        m_outgoingDamage(message);
    std::vector<Bytes> answers = instrument.receive(message);
    // Passed by reference, so that a damage function which counts or remembers keeps its state
    // from one message to the next.
    if (m_incomingDamage)
        std::ranges::for_each(answers, std::ref(m_incomingDamage));
    // Raised only after the instrument has dealt with the message. A message that was emptied to
    // lose it counts too.
    ++m_sent;
    return answers;
}
