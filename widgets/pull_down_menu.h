#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/entry_list.h"
#include "widgets/common/image_strip.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>

/// The menu of a CPullDownMenu. It stays open when the click that opened it ends.
class VARUK_EXPORT CMenuObject : public QMenu {
    Q_OBJECT
public:
    explicit CMenuObject(QWidget* parent = nullptr, const char* name = nullptr);

    /// Opens under the owner or, without one, where the menu is.
    void openFor(QWidget* owner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};

/// Shows the entry of a list that a parameter selects, as text or as a frame of a strip, and offers all
/// entries in a menu. The entry at position i of the list as given stands for the parameter's minimum plus i.
/// Indices are positions in the menu.
class VARUK_EXPORT CPullDownMenu : public QLabel, public BoundControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    VARUK_BOUND_CONTROL

public:
    explicit CPullDownMenu(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPullDownMenu() override;

    const QPixmap& combinedImage() const { return m_strip.pixmap; }
    /// The entries as given, joined with ";".
    const QString& menuItemList() const { return m_itemList; }
    int nSubImages() const { return m_strip.frames; }
    bool focusRectEnabled() const { return m_focusRect; }
    bool sorted() const { return m_sorted; }
    bool wantCheck() const { return m_wantCheck; }
    /// -1 while nothing is selected.
    int selectedItem() const { return m_selected; }

    void popup() { m_menu->openFor(this); }

public slots:
    void setCombinedImage(const QPixmap& strip);
    /// Entries separated by ";"; an empty list is ignored. Writes nothing.
    void setMenuItemList(const QString& text);
    void setnSubImages(int frames);
    /// Also lets Space and Return open the menu.
    void setEnableFocusRect(bool enable);
    /// Shows an entry or frame, writes its value and signals it.
    void setCurrentImage(int index);
    /// The next one; after the last, the first.
    void toggleImage();
    void indexChanged(int index);
    /// Has the next list shown in ascending order of its numbers.
    void setSorted(bool sorted) { m_sorted = sorted; }
    void setWantCheck(bool want);
    void incMenu() { stepTo(m_current + 1); }
    void decMenu() { stepTo(m_current - 1); }

signals:
    /// Also for a change that comes from the memory.
    void valueChanged(int index);

protected slots:
    void changedTheMenu(int index);

protected:
    void adjustParams() { setCurrentImage(0); }
    void updateDimensions();

    void showValue(int value) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isTextMode() const { return m_strip.isNull(); }
    int choiceCount() const { return isTextMode() ? m_entries.count() : m_strip.frames; }
    void stepTo(int index);
    void putCheckOn(int index);

    CMenuObject* m_menu;
    QString m_itemList;
    EntryList m_entries;
    ImageStrip m_strip;
    int m_current = 0;
    int m_selected = -1;
    bool m_focusRect = false;
    bool m_sorted = false;
    bool m_wantCheck = true;
};
