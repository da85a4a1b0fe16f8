/*
 * Frames a document's stream in a file: a header with the module name and the document kind, then
 * the bytes of the save hook. Saving builds the whole contents in memory before the file is
 * replaced, so a hook that fails leaves the old file alone. Loading compares the header and hands
 * the rest to the load hook. Both record the file name and clear the modified flag only after
 * success.
 */
#include "platform/utilities/host_document.h"

#include "platform/system/files.h"

#include <QDataStream>
#include <QIODevice>

namespace NS_Utilities {

namespace {

QByteArray headerOf(const TDocuSaveLoad& document)
{
    // A module "Abc" of kind 0 gives "Abc", a line feed, "0" and a line feed.
    return document.DSL_moduleName().toUtf8() + '\n' + QByteArray::number(document.DSL_documentKind()) + '\n';
}

/// What follows the header, if the file has the document's.
std::optional<QByteArray> bodyOf(const QString& fileName, const TDocuSaveLoad& document)
{
    const QByteArray header = headerOf(document);
    // A file that cannot be read counts as empty, and then fails the test below because a header
    // has at least its two line feeds.
    const QByteArray contents = toByteArray(readFile(fileName).value_or(Bytes{}));
    if (!contents.startsWith(header))
        return std::nullopt;
    return contents.mid(header.size());
}

} // namespace

HRESULT TDocuSaveLoad::DSL_save()
{
    return m_fileName.isEmpty() ? E_UNEXPECTED : DSL_saveAs(m_fileName);
}

bool TDocuSaveLoad::DSL_okToLoad() const
{
    return !DSL_documentDirty();
}

HRESULT TDocuSaveLoad::DSL_load(const QString& fileName)
{
    const std::optional<QByteArray> body = bodyOf(fileName, *this);
    if (!body)
        return E_FAIL;
    QDataStream stream(*body);
    // Must stay equal to the version in DSL_saveAs(), or Qt types could be decoded differently
    // from how they were written.
    stream.setVersion(QDataStream::Qt_3_3);
    if (const HRESULT result = DSL_loadViaStream(stream); FAILED(result))
        return result;
    setFileName(fileName);
    DSL_documentSaved();
    return S_OK;
}

HRESULT TDocuSaveLoad::DSL_saveAs(const QString& fileName)
{
    QByteArray contents = headerOf(*this);
    // Append starts the stream behind the header; plain write access would start at position 0 and
    // overwrite it.
    QDataStream stream(&contents, QIODevice::Append);
    stream.setVersion(QDataStream::Qt_3_3);
    if (const HRESULT result = DSL_saveViaStream(stream); FAILED(result))
        return result;
    if (!replaceFile(fileName, viewOf(contents)))
        return E_FAIL;
    setFileName(fileName);
    DSL_documentSaved();
    return S_OK;
}

bool TDocuSaveLoad::DSL_documentDirty() const
{
    return m_modified;
}

void TDocuSaveLoad::DSL_documentSaved()
{
    m_modified = false;
}

bool TDocuSaveLoad::DSL_loadTest(const QString& fileName) const
{
    return bodyOf(fileName, *this).has_value();
}

int TDocuSaveLoad::DSL_documentKind() const
{
    return 0;
}

void TDocuSaveLoad::DSL_discardCurrentDocument(QWidget*, int kind)
{
    DSL_eraseCurrentDocument(kind);
    setFileName({});
}

void TDocuSaveLoad::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    // The hook takes a reference that it may change, so it gets a copy and m_fileName stays as
    // set.
    QString status = fileName;
    DSL_updateDocumentStatus(status);
}

} // namespace NS_Utilities
