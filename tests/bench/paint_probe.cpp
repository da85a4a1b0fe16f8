#include <QCoreApplication>
#include <QGenericPlugin>
#include <QTimer>

#include <cstdio>

/// Prints "painted" when the first painting of a widget has reached the screen. Its argument is the widget's
/// object name.
class PaintProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "paint_probe.json")

public:
    QObject* create(const QString&, const QString& widgetName) override
    {
        m_widgetName = widgetName;
        qApp->installEventFilter(this);
        return new QObject;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_widgetName) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { std::fputs("painted\n", stderr); });
        }
        return false;
    }

private:
    QString m_widgetName;
};

#include "paint_probe.moc"
