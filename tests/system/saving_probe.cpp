#include "platform/memapi/mem_api.h"
#include "platform/memapi/mem_proxy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QTimer>

#include <cstdio>

namespace {

constexpr short PartBlock = 0x37;
constexpr short Volume = 0x0D;
constexpr short PartCount = 16;

/// Sets all parts to the next volume, saves the document and the project, and says so after each.
void editAndSave(IMemAPI& memory, const QWidget& window, const QString& document)
{
    const int volume = (memory.MAPI_value(PartBlock, Volume, 0, 0, nullptr) + 1) % 128;
    for (short part = 0; part < PartCount; ++part)
        memory.MAPI_setValue(PartBlock, Volume, part, volume, ~0U, 1);

    QMetaObject::invokeMethod(memory.MAPI_qself(), "fileSave", Q_ARG(QString, document));
    std::fprintf(stderr, "document %d\n", volume);
    window.findChild<QAbstractButton*>("SaveProject")->click();
    std::fprintf(stderr, "project %d\n", volume);
}

} // namespace

/// Keeps the host saving from the moment that it shows a control. Its argument is the document's path.
class SavingProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "saving_probe.json")

public:
    QObject* create(const QString&, const QString& document) override
    {
        auto* timer = new QTimer;
        timer->callOnTimeout([document] {
            for (QWidget* widget : QApplication::allWidgets()) {
                const auto* control = dynamic_cast<TMemProxy*>(widget);
                if (control && control->memAPI() && widget->isVisible())
                    return editAndSave(*control->memAPI(), *widget->window(), document);
            }
        });
        // Timers run only once the application is complete.
        QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
        return timer;
    }
};

#include "saving_probe.moc"
