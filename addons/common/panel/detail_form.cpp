/*
 * Builds a tabbed panel from a table. The constructor creates the page stack and the header first,
 * because buildPages fills the one and buildTabs puts its buttons on the other; page 0 is selected
 * once both have run. Each record passes through buildCell, which makes its widgets and keeps them
 * as a Cell if there is a control. Derived forms reach these cells through cells(), and the tab
 * slots and guiWindowChanged both turn pages through the virtual selectPage.
 */
#include "addons/common/panel/detail_form.h"

#include "addons/common/panel/controls.h"
#include "widgets/dial.h"
#include "widgets/hotspot_label.h"
#include "widgets/on_off_button.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

#include "control_images.h" // written from the artwork's table, data/artwork/control_pictures.cpp

#include <QLineEdit>
#include <QStackedWidget>

#include <array>
#include <vector>

namespace {

constexpr int HeaderHeight = 40;
constexpr int Columns = 8;
constexpr QSize CellSize(76, 68);

// The limit of 10 characters matches the ten character notifiers that CommonDetail writes the name
// to.
QLineEdit* addNameEditor(const Place& place)
{
    auto* editor = new QLineEdit(place.parent);
    editor->setGeometry({place.position, QSize(89, 11)});
    setColours(*editor, PanelColour::Display);
    editor->setMaxLength(10);
    editor->setFrame(false);
    return editor;
}

// Offsets count from the cell's top left corner. The result is null for an Empty record, and
// buildCell then keeps no Cell for it.
QWidget* addControl(const PAGE_CELL& record, QWidget* frame, const QPoint& corner)
{
    const auto at = [&](int x, int y) { return Place{frame, corner + QPoint(x, y)}; };
    const auto display = [](const Place& place, const QSize& size) {
        return addHotspot(place, size, PanelColour::Display, PanelColour::Display);
    };
    switch (record.kind) {
    case CellKind::Value: return addDial(at(29, 38), SmallKnob, record.address);
    case CellKind::Switch: return addSwitch(at(26, 46), OnOffSwitch, record.address);
    case CellKind::EffectType: return addPopup(at(6, 45), {86, 10}, record.address);
    case CellKind::ArpeggioType: return display(at(14, 36), {90, 26});
    case CellKind::Bank: return display(at(14, 44), {54, 11});
    case CellKind::Voice: return display(at(6, 44), {86, 11});
    case CellKind::NameEditor: return addNameEditor(at(6, 45));
    case CellKind::Dummy: return addDummyButton(frame);
    case CellKind::Empty: break;
    }
    return nullptr;
}

} // namespace

// Asked anew at each call, so the answer follows a control that is bound or released later. The
// cast also gives null for a control that is no proxy, such as the name editor.
TMemProxy* DetailForm::Cell::proxy() const
{
    auto* proxy = dynamic_cast<TMemProxy*>(control);
    return proxy && proxy->memAPIReady() ? proxy : nullptr;
}

// The value's text is updated even if the control itself is not bound.
void DetailForm::Cell::refresh() const
{
    if (TMemProxy* bound = proxy())
        bound->process(nullptr, ProxyOperation::Refresh, 0);
    if (valueText)
        valueText->forceUpdate();
}

// The caption is left alone. The control is used unchecked, because buildCell keeps only cells
// that have one.
void DetailForm::Cell::showControls(bool shown) const
{
    control->setVisible(shown);
    if (valueText)
        valueText->setVisible(shown);
}

DetailForm::DetailForm(const DetailLayout& layout, QWidget* parent)
    : QWidget(parent)
{
    // The controls want their pictures one after the other, and they are decoded side by side meanwhile.
    std::vector<ComingImage> pictures;
    for (const ControlImage& image : SharedControls)
        pictures.emplace_back(image.name);
    // The numbers run over all pages, with or without cells, just as buildTabs numbers its images.
    // The vector lives until the constructor ends, so it outlasts the building of the controls.
    for (int tab = 0; tab < std::ssize(layout.pages); ++tab)
        pictures.emplace_back(QString(layout.tabImage).arg(tab));

    setFixedSize(layout.size);
    setFont(panelFont(layout.fontPixels));

    auto* mainFrame = new QFrame(this);
    mainFrame->setObjectName("MainFrame");
    mainFrame->resize(size());
    m_pages = new QStackedWidget(mainFrame);
    m_pages->setObjectName("TabPages");
    // Relies on the fixed size set above: the pages get the full width and the height less the
    // header's 40 pixels.
    m_pages->setGeometry(rect().adjusted(0, HeaderHeight, 0, 0));
    m_header = new ImageFrame(mainFrame, "HeaderFrame", layout.headerImage);

    buildPages(layout);
    buildTabs(layout);
    // The class is named because a virtual call from a constructor would not reach an override in
    // any case.
    DetailForm::selectPage(0);
}

// The index counts selectable tabs and stacked pages alike, so the two agree as long as pages
// without cells stand last in the layout.
void DetailForm::selectPage(int index)
{
    const int count = static_cast<int>(m_selectableTabs.size());
    for (int tab = 0; tab < count; ++tab)
        m_selectableTabs[tab]->setChecked(tab == index);
    if (index >= 0 && index < count)
        m_pages->setCurrentIndex(index);
}

// Window and mode are ignored; the page number alone decides.
void DetailForm::guiWindowChanged(int, int page, int)
{
    selectPage(page);
}

void DetailForm::buildPages(const DetailLayout& layout)
{
    for (const DetailPage& page : layout.pages) {
        auto* widget = new QWidget(m_pages);
        widget->setObjectName(page.name);
        m_pages->addWidget(widget);

        auto* frame = new ImageFrame(widget, page.frameName, page.image);
        int n = 0;
        for (const PAGE_CELL& record : page.cells) {
            // Record 10 lands in column 10 % 8 = 2 and row 10 / 8 = 1, at (152, 68). Empty records
            // are counted too, and so leave a gap.
            buildCell(record, frame, {n % Columns * CellSize.width(), n / Columns * CellSize.height()});
            ++n;
        }
    }
}

void DetailForm::buildTabs(const DetailLayout& layout)
{
    // One slot for each possible page: at() below throws std::out_of_range for a ninth.
    static constexpr std::array TabSlots{&DetailForm::tab0, &DetailForm::tab1, &DetailForm::tab2,
                                         &DetailForm::tab3, &DetailForm::tab4, &DetailForm::tab5,
                                         &DetailForm::tab6, &DetailForm::tab7};
    int number = 0;
    for (const DetailPage& page : layout.pages) {
        auto* tab = addButton({m_header, {page.tabX, 3}}, QString(layout.tabImage).arg(number), 3, {56, 17});
        tab->setObjectName(QString("Tab%1").arg(number));
        // Keeps the tabs out of the Tab key's round while a click can still focus them.
        tab->setFocusPolicy(Qt::ClickFocus);
        // The number is raised only here, after the image and the object name have used it, so all
        // three belong to the same page.
        connect(tab, &COnOffButton::clicked, this, TabSlots.at(number++));
        if (page.cells.empty())
            tab->hide();
        else
            m_selectableTabs.push_back(tab);
    }
}

void DetailForm::buildCell(const PAGE_CELL& record, QWidget* frame, const QPoint& corner)
{
    Cell cell{record};
    if (record.kind == CellKind::Value)
        cell.valueText = addValueText({frame, corner + QPoint(14, 27)}, record.address);
    cell.control = addControl(record, frame, corner);
    if (!record.label.isEmpty()) {
        // The caption starts 69 pixels down in a cell 68 high, so it lies in the top strip of the
        // next row, at offsets 1 to 15. The value texts there begin at 27 and the displays lower
        // still.
        cell.caption = addLabel({frame, corner + QPoint(5, 69)}, {76, 15}, PanelColour::Caption);
        cell.caption->setText(record.label);
        cell.caption->setToolTip(record.label);
        if (record.namedByMemory)
            cell.caption->setObjectName(record.address);
    }
    // Whoever walks m_cells may therefore rely on a control. The label of an Empty record is shown
    // all the same, but nothing can refresh or hide it later.
    if (cell.control)
        m_cells.push_back(cell);
}
