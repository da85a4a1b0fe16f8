// Draws one collection of the editor's images, each at single and at double density.

#include "data/artwork/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>
#include <map>

namespace {

const std::map<QString, std::vector<Pictures (*)()>> Collections = {
    {"mixer", {sharedControls, mixerControls, mixerBackgrounds}},
    {"commondetail", {sharedControls, commonDetailPages}},
    {"partdetail", {sharedControls, partDetailPages}},
    {"dialogs", {dialogIcons}},
    {"status", {statusImages}},
};

QImage render(const Picture& picture, int density)
{
    const QSize size = picture.size;
    QImage image(QSize(size.width(), size.height() * picture.frames) * density,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    for (int frame = 0; frame < picture.frames; ++frame) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0, frame * size.height());
        painter.setClipRect(QRect({}, size));
        picture.draw(painter, frame);
    }
    return image;
}

bool writeResourceList(const QString& path, const QStringList& images)
{
    QString text = "<RCC><qresource prefix=\"/images\">\n";
    for (const QString& image : images)
        text += "<file>" + image + "</file>\n";
    text += "</qresource></RCC>\n";
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

int fail(const QString& message)
{
    qCritical("%s", qUtf8Printable(message));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    // Lettering needs a font database, but neither a display nor the desktop's taste.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QLoggingCategory::setFilterRules("default.warning=false"); // about the missing desktop session
    QGuiApplication::setDesktopSettingsAware(false);
    const QGuiApplication application(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    const auto collection = Collections.find(arguments.value(1));
    if (arguments.size() < 3 || collection == Collections.end())
        return fail("usage: varuk-artwork COLLECTION FOLDER [SINGLE.qrc DOUBLE.qrc]");

    const QDir folder(arguments[2]);
    folder.mkpath(".");
    // One list per density: embedded apart, the double ones are never paged in on a screen that needs none.
    std::map<int, QStringList> images;
    for (const auto group : collection->second) {
        for (const Picture& picture : group()) {
            for (const int density : {1, 2}) {
                const QString name = picture.name + (density == 1 ? ".png" : "@2x.png");
                images[density] << name;
                if (!render(picture, density).save(folder.filePath(name)))
                    return fail("cannot write " + folder.filePath(name));
            }
        }
    }
    for (const int density : {1, 2}) {
        const QString list = arguments.value(2 + density);
        if (!list.isEmpty() && !writeResourceList(list, images[density]))
            return fail("cannot write " + list);
    }
    return EXIT_SUCCESS;
}
