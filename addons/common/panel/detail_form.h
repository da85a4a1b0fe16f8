#pragma once

#include <QWidget>

#include <vector>

class CLabelDisplay;
class COnOffButton;
class CTextSlider;
class IMemAPI;
class QStackedWidget;
class TMemProxy;

enum class CellKind {
    Empty,
    Value, ///< a dial under the value's text
    Switch,
    EffectType,
    ArpeggioType,
    Bank,
    Voice,
    NameEditor,
    Dummy, ///< a hidden button
};

/// One cell of a page's grid, which is filled row by row.
struct PAGE_CELL {
    CellKind kind = CellKind::Empty;
    QString label = {};
    QString address = {};
    /// The caption is the parameter's present name, and without a name the cell is hidden.
    bool namedByMemory = false;
};

struct DetailPage {
    const char* name;
    const char* frameName;
    const char* image;
    int tabX;
    /// A page without cells cannot be selected.
    std::vector<PAGE_CELL> cells;
};

struct DetailLayout {
    QSize size;
    const char* headerImage;
    const char* tabImage; ///< with %1 for the page's number
    int fontPixels;
    std::vector<DetailPage> pages;
};

/// A row of tabs over pages that are built from a table: what the two detail panels share.
class DetailForm : public QWidget {
    Q_OBJECT

public:
    /// Any other index only turns the tabs off.
    virtual void selectPage(int index);
    /// Null in a form that is no editor.
    virtual IMemAPI* memAPI() const { return nullptr; }

public slots:
    void tab0() { selectPage(0); }
    void tab1() { selectPage(1); }
    void tab2() { selectPage(2); }
    void tab3() { selectPage(3); }
    void tab4() { selectPage(4); }
    void tab5() { selectPage(5); }
    void tab6() { selectPage(6); }
    void tab7() { selectPage(7); }
    /// The front panel has turned to a page.
    void guiWindowChanged(int window, int page, int mode);

protected:
    /// The widgets made from a record; which of them exist depends on its kind.
    struct Cell {
        PAGE_CELL record;
        QWidget* control = nullptr;
        CTextSlider* valueText = nullptr;
        CLabelDisplay* caption = nullptr;

        /// Null unless the control is bound to the memory.
        TMemProxy* proxy() const;
        /// Reads range, value and text again.
        void refresh() const;
        void showControls(bool shown) const;
    };

    DetailForm(const DetailLayout& layout, QWidget* parent);

    const std::vector<Cell>& cells() const { return m_cells; }
    QWidget* header() const { return m_header; }

private:
    void buildPages(const DetailLayout& layout);
    void buildTabs(const DetailLayout& layout);
    void buildCell(const PAGE_CELL& record, QWidget* frame, const QPoint& corner);

    QStackedWidget* m_pages;
    QWidget* m_header;
    std::vector<COnOffButton*> m_selectableTabs;
    std::vector<Cell> m_cells;
};
