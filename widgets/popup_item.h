#pragma once

#include "platform/system/export.h"
#include "widgets/common/item_grid.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class CPopup;
class CPopupItem;

/// One entry in the grid of a CPopup.
class VARUK_EXPORT CPopupLabel : public QPushButton {
    Q_OBJECT
public:
    enum class Look { Normal, Hover, Selected };

    CPopupLabel(const QString& label, CPopupItem* grid);

    Look look() const { return m_look; }
    void setLook(Look look);
    QSize sizeHint() const override { return maximumSize(); }

public slots:
    void customPressed();

signals:
    void customClose(CPopupLabel* label);
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    CPopupItem* m_grid;
    Look m_look = Look::Normal;
};

/// The window in which a CPopup offers its entries. It deletes itself once it has closed.
class VARUK_EXPORT CPopupItem : public QLabel {
    Q_OBJECT
public:
    CPopupItem(CPopup* owner, const QStringList& labels, QWidget* parent);
    ~CPopupItem() override;

    /// In the order of the entries.
    const QList<CPopupLabel*>& cells() const { return m_cells; }

public slots:
    /// Shows the grid under its owner.
    void popup();
    /// Closes the grid, after choosing the label if `select` is set.
    void customClose(CPopupLabel* label, bool select);
    void cancelClose();
    /// Shows the grid at its least size, wholly on the screen.
    void adjustPositionToRect();
    void setPopupParent(CPopup* owner);
    CPopup* getPopupParent() const;
    void setSelectedItem(int index) { m_selected = index; }
    /// The same, and shows it.
    void updateSelected(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void hover(int index);
    void updateLooks();

    QPointer<CPopup> m_owner;
    ItemGrid m_grid;
    QList<CPopupLabel*> m_cells;
    int m_selected;
    int m_hovered = -1;
};
