#pragma once

#include "platform/system/export.h"

#include <QTabWidget>

/// A tab widget that hands out its tab bar.
class VARUK_EXPORT CTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTabBar* getTabBar() const { return tabBar(); }
};
