/*
 * Names the tab widget and sets window flags only if some are given.
 */
#include "widgets/tab_widget.h"

#include "widgets/common/object_name.h"

CTabWidget::CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTabWidget(parent)
{
    nameObject(*this, name);
    if (flags)
        setWindowFlags(flags);
}
