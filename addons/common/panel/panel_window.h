#pragma once

#include <QScrollArea>

/// The window around a panel: exactly as large, and without a focus of its own. The host bridge owns it.
class TVarukScrollView : public QScrollArea {
public:
    explicit TVarukScrollView(const QString& name = {});

    /// Takes over a panel of fixed size.
    void setPanel(QWidget* panel);
    /// Closing deletes a closable window, as it is at first; any other is only hidden.
    void setClosable(bool closable);

    using QScrollArea::close;
    bool close(bool alsoDelete);

protected:
    /// Lets the window grow by as much as it has been moved down since it first had the focus.
    void focusInEvent(QFocusEvent* event) override;
    /// Tab and Shift+Tab cycle through the panel's own controls.
    bool focusNextPrevChild(bool next) override;

private:
    bool isTabStop(const QWidget& candidate) const;

    int m_firstY = -1;
    int m_lastY = -1;
};
