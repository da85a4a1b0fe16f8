#pragma once

#include <QRect>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>
#include <vector>

class QDataStream;

/// Names an editor window: the index it is created with and its add-on's window GUID.
struct EditorKey {
    int index = 0;
    QUuid guid;

    QString toText() const;
    static std::optional<EditorKey> fromText(const QString& text);
    bool operator==(const EditorKey&) const = default;
};

/// One saved window.
struct LayoutEntry {
    QString key;
    /// The frame's position in the workspace and the editor's own size.
    QRect geometry;
    QVariant privateData;
    unsigned windowState = 0;

    bool operator==(const LayoutEntry&) const = default;
};

/// From the bottom of the stack to its top.
using Layout = std::vector<LayoutEntry>;

void writeLayout(QDataStream& stream, const Layout& layout);

/// The entries up to the end marker, the end of the stream, or damage, which shows in the stream's status.
Layout readLayout(QDataStream& stream);
