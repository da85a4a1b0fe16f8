#include "widgets/tab_widget.h"

CTabWidget::CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTabWidget(parent)
{
    setObjectName(name);
    if (flags)
        setWindowFlags(flags);
}
