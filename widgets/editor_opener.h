#pragma once

#include "platform/utilities/utilities.h"

#include <QObject>
#include <QUuid>

class CHotspotLabel;
class TMemProxy;

/// Opens an editor window on a double click on a label, for the part that a control is bound to. It is a
/// child of the label.
class VARUK_EXPORT EditorOpener : public QObject {
    Q_OBJECT
public:
    static constexpr NS_Utilities::ButtonState AnyState = -1;

    /// The proxy must live as long as the label. The window's property "channel" receives the proxy's middle
    /// address part plus `offset`.
    EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const QUuid& guid, int index,
                 NS_Utilities::ButtonState requiredState, int offset);

    QObject* qObject() { return this; }

public slots:
    void openAnEditor(NS_Utilities::ButtonState state);
    /// With the modifier keys that are held now.
    void openAnEditor();

private:
    TMemProxy* m_proxy;
    QUuid m_guid;
    int m_index;
    NS_Utilities::ButtonState m_requiredState;
    int m_offset;
};
