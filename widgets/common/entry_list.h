#pragma once

#include "platform/system/export.h"

#include <QStringList>

/// The entries of a selector in the order they are shown. Each remembers its position in the list as it was
/// given, which is what the memory holds (less the parameter's minimum).
class VARUK_EXPORT EntryList {
public:
    EntryList() = default;
    explicit EntryList(const QStringList& labels);
    /// From labels separated by ";". Empty ones are dropped.
    static EntryList fromText(const QString& text);

    /// By the labels' numbers, ascending. A label that is no number counts as 0; equals keep their order.
    void sortByNumber();
    /// Writes every label as the plain decimal of its number.
    void normaliseNumbers();
    void remove(int index);

    const QStringList& labels() const { return m_labels; }
    int count() const { return int(m_labels.size()); }
    bool has(int index) const { return index >= 0 && index < count(); }
    /// Empty for an index that is not there.
    QString label(int index) const { return m_labels.value(index); }
    /// Both are -1 for an entry that is not there.
    int givenPosition(int index) const { return m_givenPositions.value(index, -1); }
    int indexOf(qint64 givenPosition) const { return int(m_givenPositions.indexOf(givenPosition)); }

    bool operator==(const EntryList&) const = default;

private:
    QStringList m_labels;
    QList<int> m_givenPositions;
};
