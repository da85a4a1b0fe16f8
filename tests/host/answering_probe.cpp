#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

/// Answers each message box of the host with its default button, once it has printed the caption and the
/// text.
class AnsweringProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "answering_probe.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        auto* timer = new QTimer;
        timer->callOnTimeout([] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) {
                    std::fprintf(stderr, "message %s: %s\n", qUtf8Printable(box->windowTitle()),
                                 qUtf8Printable(box->text()));
                    if (QPushButton* button = box->defaultButton())
                        button->click();
                    else
                        box->close();
                }
            }
        });
        // Timers run only once the application is complete, which the loop of a message box also completes.
        QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
        return timer;
    }
};

#include "answering_probe.moc"
