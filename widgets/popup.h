#pragma once

#include "widgets/common/entry_list.h"
#include "widgets/on_off_button.h"

#include <vector>

class CPopupItem;

namespace NS_Utilities {
class IConfirmUserAction;
}

/// Shows the entry of a list that a parameter selects and, when pressed, opens a grid of all entries. The
/// entry at position i of the list as given stands for the parameter's minimum plus i. Selections are
/// positions in the list as shown. With `nSubImages` set it looks like a button and shows no text.
class VARUK_EXPORT CPopup : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)

public:
    /// The room around a measured label.
    static constexpr QSize smallBorder{6, 4};

    /// The popup stays without an object name.
    explicit CPopup(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPopup() override;

    /// The entries as shown, joined with ";".
    QString labels() const { return m_entries.labels().join(';'); }
    int columnsCount() const { return m_columns; }
    QSize labelSize() const;
    int cellMargin() const { return m_cellMargin; }
    int cellSpacing() const { return m_cellSpacing; }
    /// The bitwise complement of the id once its table has been loaded.
    int tableId() const { return m_tableId; }
    const QColor& buttonTextColor() const { return m_textColor; }
    bool grouping() const { return m_grouping; }
    bool labelSizeToContents() const { return m_labelSizeToContents; }
    /// Empty, since the text is applied when it is set: see `getGroupOverride`.
    QString groupOverride() const { return {}; }
    const std::vector<quint16>& getGroupOverride() const { return m_groupSizes; }
    int groupMatchCnt() const { return m_groupPrefixLength; }
    const QColor& focusColor() const { return m_textFocusColor; }
    Qt::Alignment alignment() const { return m_alignment; }
    bool focusRectEnabled() const { return m_focusRect; }
    bool isGreyOnDisable() const { return m_greyOnDisable; }
    bool sorted() const { return m_sorted; }
    uint refCon() const { return m_refCon; }
    /// -1 while nothing is selected.
    int currentSelection() const { return m_selection; }
    /// The open grid, or null.
    CPopupItem* PopupItem() const;

    /// Has the next `setLabels` read the entries as numbers and show them in ascending order.
    void setSorted(bool sorted) { m_sorted = sorted; }
    /// A number kept for the owner.
    void setRefCon(uint value) { m_refCon = value; }
    /// Asked before a choice from the grid is taken. Not owned.
    void setUserConfirmAction(NS_Utilities::IConfirmUserAction* action) { m_confirmAction = action; }

    /// Closes the grid. False if it was not open.
    bool cancel();
    /// From now on each entry stands for the position it is shown at.
    void mappingsDelete() { m_entries = EntryList(m_entries.labels()); }
    /// The position in the list as given; the first entry's for an index that is not there.
    int calculateValueFromIndex(int index) const;
    /// Removes entries by their positions as given. The others keep their values.
    void removeMenuRange(int from, int to);

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void setFocusColor(const QColor& color);
    /// Entries separated by ";". Writes nothing.
    void setLabels(const QString& text);
    void setColumnsCount(int columns) { m_columns = columns; }
    void setLabelSize(const QSize& size)
    {
        m_labelSize = size;
        m_labelSizeStale = false;
    }
    void setCellMargin(int margin) { m_cellMargin = margin; }
    void setCellSpacing(int spacing) { m_cellSpacing = spacing; }
    /// Shows an entry, writes its value and signals it.
    void setSelection(int index);
    /// The same, if the confirm action agrees.
    void setSelectionConfirm(int index);
    /// Only shows an entry; if `mapped`, the position is that in the list as given.
    void setSelectText(int position, bool mapped = true);
    void updateErasePixmapBridge() { updateErasePixmap(); }
    /// A positive id takes the entries from that string table of the memory when they are first needed.
    void setTableId(int tableId) { m_tableId = tableId; }
    void setButtonTextColor(const QColor& color);
    /// Has each group of entries start a new row of the grid.
    void setGrouping(bool grouping) { m_grouping = grouping; }
    void setLabelSizeToContents(bool fit);
    /// The sizes of the groups, separated by ";". The last one repeats.
    void setGroupOverride(const QString& sizes);
    /// Without sizes, neighbours that begin with this many equal characters are a group.
    void setgroupMatchCnt(int length) { m_groupPrefixLength = length; }
    /// Opens the grid.
    void dynamicPopup();
    /// Loads the string table again and sets the selection anew.
    void forceDynamicListRecreation(int);
    void setEnableFocusRect(bool enable);
    /// Without it a disabled popup shows nothing and takes no selection.
    void setGreyOnDisable(bool grey) { m_greyOnDisable = grey; }

signals:
    /// Also for a change that comes from the memory.
    void selectionChanged(int index);
    void selectionChanged(int index, CPopup* popup);
    /// Before every use of the list; a receiver may set another table.
    void updateTableId(int tableId);
    void closePopup();
    void dynamicListCreated(CPopup* popup);

protected:
    void createDynamicStringList();
    void removeMenuEntry(int givenPosition);

    void showValue(int value) override;

    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool isTextMode() const { return nSubImages() == 0; }
    bool isLive() const { return isEnabled() || m_greyOnDisable; }
    void replaceEntries(const EntryList& entries);
    void select(int index);
    void updateLabelSize();
    void showText(const QString& text);
    void showLabelOrFirst();
    void drawAll(QPainter& painter);

    EntryList m_entries;
    int m_selection = -1;
    int m_tableId = 0;
    bool m_sorted = false;
    uint m_refCon = 0;
    NS_Utilities::IConfirmUserAction* m_confirmAction = nullptr;

    QColor m_textColor{165, 207, 211};
    QColor m_textFocusColor;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_focusRect = false;
    bool m_greyOnDisable = false;

    QPointer<CPopupItem> m_grid;
    int m_columns = 12;
    mutable QSize m_labelSize{37, 16};
    /// The entries or the font have changed since the size was fitted to them: the grid, which is all that
    /// needs the size, fits it when it opens.
    mutable bool m_labelSizeStale = false;
    int m_cellMargin = 3;
    int m_cellSpacing = 1;
    bool m_labelSizeToContents = false;
    bool m_grouping = true;
    int m_groupPrefixLength = 1;
    std::vector<quint16> m_groupSizes;
};
