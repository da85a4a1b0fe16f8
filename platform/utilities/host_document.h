#pragma once

#include "platform/com/unknown.h"

#include <atomic>

class QDataStream;
class QWidget;

namespace NS_Utilities {

/// A document as the host sees it: a modified flag, which any thread may use, and saving and loading through
/// a pair of stream hooks, for the GUI thread.
class VARUK_EXPORT TDocuSaveLoad {
public:
    virtual ~TDocuSaveLoad() = default;

    virtual QString DSL_moduleName() const = 0;
    virtual void DSL_newSession() = 0;
    /// To the file last loaded or saved.
    virtual HRESULT DSL_save();
    /// True if loading would lose nothing.
    virtual bool DSL_okToLoad() const;
    virtual HRESULT DSL_load(const QString& fileName);
    virtual HRESULT DSL_saveAs(const QString& fileName);
    virtual bool DSL_documentDirty() const;
    /// Clears the modified flag.
    virtual void DSL_documentSaved();
    virtual HRESULT DSL_saveViaStream(QDataStream& stream) = 0;
    virtual HRESULT DSL_loadViaStream(QDataStream& stream) = 0;
    /// True if the file is one that DSL_saveAs() of this kind of document wrote.
    virtual bool DSL_loadTest(const QString& fileName) const;
    /// Told the file's name whenever it changes.
    virtual void DSL_updateDocumentStatus(QString& status) = 0;
    virtual void DSL_eraseCurrentDocument(int kind) = 0;
    virtual QString DSL_hostAppName() const = 0;
    virtual int DSL_documentKind() const;

    /// Erases the document and forgets its file, without asking. The modified flag stays as it is.
    void DSL_discardCurrentDocument(QWidget* parent, int kind);

    void setModified(bool modified) { m_modified = modified; }

private:
    void setFileName(const QString& fileName);

    std::atomic<bool> m_modified = false;
    QString m_fileName;
};

} // namespace NS_Utilities
