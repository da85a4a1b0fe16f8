#pragma once

#include "host/editor_plugin.h"
#include "host/project.h"

#include <QWidget>

class RecallBar;

/// The caption of the host's own messages, and the name under which it shows its MIDI ports.
inline constexpr char ProductName[] = "VARUK RQ Editor";

/// The host's one window: the editor's page, and below it a bar for the project and for recall.
class HostWindow : public QWidget {
    Q_OBJECT

public:
    /// Creates the editor. Throws HostError.
    HostWindow(PortDrivers drivers, const QString& projectPath);
    ~HostWindow() override;

    /// Loads the project and shows the window with the editor in it, unless end() came first. False if
    /// another host has the project open: the user is told so, and this window ends without having touched
    /// the file.
    bool open();
    /// Ends the program as a polite kill asks: the open dialogs are cancelled, no question is asked, and the
    /// project is kept where that can be done. One that must not be overwritten goes to a new file beside it.
    void end();
    bool isEnding() const { return m_ending; }

    EditorPlugin& editor() { return *m_editor; }
    Project& project() { return m_project; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saveProject();
    void keepProjectQuietly();
    void showTitle();

    std::unique_ptr<EditorPlugin> m_editor;
    Project m_project;
    QWidget* m_pageArea;
    RecallBar* m_recall;
    bool m_ending = false;
};
