#pragma once

#include "addons/common/editor_extensions.h"

#include <QWidget>

enum class FileCommand { Open, ImportVoice, Save, SaveAs, New };

/// Runs one command of the File menu: asks for the file and leaves the rest to the service. It deletes itself
/// afterwards, unless its parent window has done so meanwhile. GUI thread.
class FileIEditorExtensions final : public QObject, public EditorExtensions {
    Q_OBJECT

public:
    FileIEditorExtensions(FileCommand kind, IGenericEditorPluginInterface* addOn, QWidget* parent);

public slots:
    HRESULT EX_execute() override;

signals:
    void fileNew();
    void fileOpen(const QString& name, bool import);
    void fileSave(const QString& name);

private:
    void open(bool import);
    void save(bool askForName);
    template <class Emission>
    void emitToService(const char* signal, const char* slot, Emission emission);
    QWidget* window() const { return static_cast<QWidget*>(parent()); }

    const FileCommand m_kind;
};
