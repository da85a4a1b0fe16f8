/*
 * Stores the editor windows as groups of four variants, one group for each window, in the order of
 * the layout. Writer and reader both switch the stream to the stored encoding first and must keep
 * the same order within a group.
 */
#include "hostbridge/storage/layout_stream.h"

#include "hostbridge/storage/stored_value.h"

#include <QDataStream>

#include <array>

namespace {

/// Key, geometry, private data and window state. Four invalid values end a layout.
using Group = std::array<QVariant, 4>;

void writeGroup(QDataStream& stream, const Group& group)
{
    for (const QVariant& value : group)
        writeStoredValue(stream, value);
}

std::optional<Group> readGroup(QDataStream& stream)
{
    Group group;
    for (QVariant& value : group) {
        const auto stored = readStoredValue(stream);
        if (!stored)
            return std::nullopt;
        value = *stored;
    }
    return group;
}

} // namespace

QString EditorKey::toText() const
{
    return QString("%1;%2").arg(index).arg(guid.toString());
}

std::optional<EditorKey> EditorKey::fromText(const QString& text)
{
    const QStringList parts = text.split(';', Qt::SkipEmptyParts);
    // Text such as "2;{guid}" has two parts; with either one empty it is refused. An index that is
    // no number becomes 0, and further parts are ignored.
    if (parts.size() < 2)
        return std::nullopt;
    return EditorKey{parts[0].toInt(), QUuid(parts[1])};
}

void writeLayout(QDataStream& stream, const Layout& layout)
{
    useStoredEncoding(stream);
    for (const LayoutEntry& entry : layout)
        writeGroup(stream, {entry.key, entry.geometry, entry.privateData, entry.windowState});
    // The end marker. The reader knows it by its null key, so an entry needs a key that is not
    // null.
    writeGroup(stream, {});
}

Layout readLayout(QDataStream& stream)
{
    useStoredEncoding(stream);
    Layout layout;
    while (!stream.atEnd()) {
        const auto group = readGroup(stream);
        // A group cut short is dropped whole, while the entries before it are kept.
        if (!group)
            break;
        const auto& [key, geometry, privateData, windowState] = *group;
        if (key.toString().isNull())
            break;
        layout.push_back({key.toString(), geometry.toRect(), privateData, windowState.toUInt()});
    }
    return layout;
}
