#pragma once

#include "platform/memapi/mem_api.h"

#include <QListWidget>

#include <optional>

/// Leaves some air between the lines of the dialogs' small font.
inline int listRowHeight(const QWidget& list)
{
    return list.fontMetrics().height() + 5;
}

/// A list whose rows each stand for a number. It leaves Return and Enter to its dialog.
class HListBox : public QListWidget {
    Q_OBJECT

public:
    explicit HListBox(QWidget* parent = nullptr);

    void addRow(const QString& text, int value);
    /// False if no row stands for the value.
    bool highlight(int value);
    std::optional<int> highlightedValue() const;

signals:
    /// By the user or by highlight(). Never for a list that has merely been cleared or given the focus.
    void highlighted(int value);

private:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent*) const override;
};

/// One parameter of the memory. Without a service, or with a name that gives no address, it reads as 0 and
/// ignores writes.
class Parameter {
public:
    Parameter() = default;
    /// `middle` replaces the name's middle byte: the part, element or drum key.
    Parameter(IMemAPI* memory, const QString& namedAddress, std::optional<int> middle = std::nullopt);

    bool exists() const { return m_memory != nullptr; }
    int value() const;
    int minimum() const;
    int maximum() const;
    QString text(int value) const;
    /// Also sends it to the instrument.
    void set(int value);

private:
    IMemAPI* m_memory = nullptr;
    NAMED_ADRS_ITEM m_address;
};
