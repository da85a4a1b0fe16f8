#pragma once

#include "host/editor_plugin.h"
#include "host/project.h"

#include <QWidget>

class RecallBar;

/// The host's one window: the editor's page, and below it a bar for the project and for recall.
class HostWindow : public QWidget {
    Q_OBJECT

public:
    /// Creates the editor. Throws HostError.
    HostWindow(PortDrivers drivers, const QString& projectPath);
    ~HostWindow() override;

    /// Loads the project and shows the window with the editor in it.
    void open();

    EditorPlugin& editor() { return *m_editor; }
    Project& project() { return m_project; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saveProject();
    void showTitle();

    std::unique_ptr<EditorPlugin> m_editor;
    Project m_project;
    QWidget* m_pageArea;
    RecallBar* m_recall;
};
