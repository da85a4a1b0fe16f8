#pragma once

#include <QPointer>

#include <array>

class IClientServices;
class QWidget;

/// -1 for a name that is no plug-in board's.
int BoardNameToIndex(const QString& name);

/// The open dialogs for the plug-in boards' own parameters, one for each board. They are not owned. For the
/// GUI thread.
class NativeDialogs {
public:
    /// Null forgets the board's dialog. An unknown board is ignored.
    void set(const QString& board, QWidget* dialog);
    bool anyOpen() const;

    /// Closes at most one dialog: the first that is another board's or, with `closeAll`, the first of all.
    /// Answers the board's own dialog if that was passed over on the way.
    QWidget* closeNextOther(const QString& board, bool closeAll, IClientServices* services);

private:
    std::array<QPointer<QWidget>, 8> m_dialogs;
};
