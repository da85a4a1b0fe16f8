#include "platform/utilities/file_dialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace NS_Utilities {

namespace {

/// Room for a list of documents, their details and the places beside them; pixels.
constexpr QSize FileDialogSize{860, 520};

} // namespace

void makeRoomForNames(QFileDialog& dialog)
{
    dialog.resize(dialog.size().expandedTo(FileDialogSize));

    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    auto* places = dialog.findChild<QListView*>("sidebar");
    if (splitter && places && splitter->count() == 2) {
        const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->spacing();
        const QList<int> sizes = splitter->sizes();
        // Before the first showing the splitter may not have shared out its width yet.
        const int total = std::max(sizes.value(0) + sizes.value(1), dialog.width());
        if (sizes.value(0) < needed)
            splitter->setSizes({needed, total - needed});
    }

    auto* details = dialog.findChild<QTreeView*>("treeView");
    if (!details)
        return;
    // The columns of Qt's detail view: name, size, type, date modified.
    constexpr int Size = 1;
    constexpr int Modified = 3;
    const QFontMetrics metrics = details->fontMetrics();
    const int margin =
        2 * details->style()->pixelMetric(QStyle::PM_HeaderMargin) + metrics.averageCharWidth();
    // Texts as wide as the view's own, which it writes in the system's locale.
    const QLocale locale = QLocale::system();
    const std::pair<int, QString> widest[] = {
        {Size, locale.formattedDataSize(999'999'999)},
        {Modified, locale.toString(QDateTime({2000, 12, 28}, {23, 58}), QLocale::ShortFormat)},
    };
    QHeaderView* header = details->header();
    for (const auto& [column, text] : widest)
        header->resizeSection(
            column, std::max(header->sectionSize(column), metrics.horizontalAdvance(text) + margin));
}

} // namespace NS_Utilities
