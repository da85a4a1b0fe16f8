#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>

namespace {

/// Brings the window to the front and clicks through its page tabs, as a user looking at every page would.
void showEveryPage(QMdiArea& area, QMdiSubWindow& window)
{
    area.setActiveSubWindow(&window);
    for (int page = 0;; ++page) {
        auto* tab = window.findChild<QAbstractButton*>(QString("Tab%1").arg(page));
        if (!tab)
            return;
        if (tab->isHidden())
            continue;
        tab->click();
        window.repaint();
        QApplication::processEvents();
    }
}

void showEveryPage()
{
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        for (QMdiArea* area : topLevel->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* window : area->subWindowList())
                showEveryPage(*area, *window);
        }
    }
}

} // namespace

/// Prints "painted" when the first painting of a widget has reached the screen. Its argument is the widget's
/// object name; with "+pages" after it, every page of every window is then shown, and "pages shown" follows.
/// (A comma would part the plug-ins.)
class PaintProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "paint_probe.json")

public:
    QObject* create(const QString&, const QString& argument) override
    {
        m_widgetName = argument.section('+', 0, 0);
        m_showPages = argument.section('+', 1) == "pages";
        qApp->installEventFilter(this);
        return new QObject;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_widgetName) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::fputs("painted\n", stderr);
                if (m_showPages) {
                    showEveryPage();
                    std::fputs("pages shown\n", stderr);
                }
            });
        }
        return false;
    }

private:
    QString m_widgetName;
    bool m_showPages = false;
};

#include "paint_probe.moc"
