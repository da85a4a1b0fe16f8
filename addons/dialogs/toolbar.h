#pragma once

#include "addons/common/editor_extensions.h"

#include <QToolBar>

class QLabel;
class QMainWindow;
class QToolButton;
class ToolbarIEditorExtensions;

/// A fixed toolbar with the buttons that every editor of the family has, and the document's name. It belongs
/// to the main window. GUI thread.
class CVarukToolbar : public QToolBar {
    Q_OBJECT

public slots:
    virtual void languageChange() {}
    virtual void SetDisplayString(const QString& text);
    virtual void OnDirty(bool) {}

protected:
    explicit CVarukToolbar(QMainWindow* window);

    virtual void createButtons() = 0;
    virtual void connectButtons(ToolbarIEditorExtensions* receiver) = 0;

    QToolButton* addButton(const char* name, const char* image);
    void addDocumentLabel();

    QToolButton* m_openButton = nullptr;
    QToolButton* m_saveButton = nullptr;
    QToolButton* m_setupButton = nullptr;
    QToolButton* m_transmitButton = nullptr;
    QToolButton* m_receiveButton = nullptr;

private:
    void changeEvent(QEvent* event) override;

    QLabel* m_documentLabel = nullptr;
};

/// The buttons of the multi editor.
class CKZQToolbar : public CVarukToolbar {
public:
    void languageChange() final;

protected:
    using CVarukToolbar::CVarukToolbar;

    void createButtons() final;
    void connectButtons(ToolbarIEditorExtensions* receiver) final;

private:
    QToolButton* m_mixerButton = nullptr;
};

/// What the buttons do. The slots that begin with "On" are for a voice editor's buttons.
class ToolbarIEditorExtensions final : public CKZQToolbar, public EditorExtensions {
    Q_OBJECT

public:
    ToolbarIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                             QMainWindow* window);

    int EX_setMemAPI(IMemAPI* memory) override;
    HRESULT EX_execute() override { return S_OK; }

    /// Shows the service's document name, whatever the text.
    void SetDisplayString(const QString&) override;
    void OnDirty(bool) override { SetDisplayString({}); }

public slots:
    void launchSetup();
    void launchSave();
    void launchOpen();
    void launchTransmit();
    void launchReceive();
    void launchMixer();
    void launchStore();
    void OnShowEditWindow();
    void OnMonitor();
    void OnImport();
    void OnStore() { launchStore(); }
    void OnCompare();
    void OnShowLibraryWindow();
    void OnEnterCompareMode(bool on);
};
