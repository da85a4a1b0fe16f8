// Draws one collection of the editor's images, each at single and at double density, or writes the header
// that tells the panels the file, frames and size of each control's picture.

#include "data/artwork/pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>
#include <map>
#include <optional>

namespace {

const std::map<QString, std::vector<Pictures (*)()>> Collections = {
    {"mixer", {sharedControls, mixerControls, mixerBackgrounds}},
    {"commondetail", {sharedControls, commonDetailPages}},
    {"partdetail", {sharedControls, partDetailPages}},
    {"dialogs", {dialogIcons}},
    {"status", {statusImages}},
};

struct ControlGroup {
    const char* comment;
    const char* list; ///< the name of the array of them all, which the panels decode ahead
    Pictures (*pictures)();
};

const ControlGroup ControlGroups[] = {
    {"In every panel's collection.", "SharedControls", sharedControls},
    {"In the mixer's collection only.", "MixerControls", mixerControls},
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

/// Nothing if a control's picture has no constant.
std::optional<QString> controlHeader()
{
    QString text =
        "// Written by varuk-artwork from the table of control pictures, data/artwork/control_pictures.cpp.\n"
        "#pragma once\n\n#include \"addons/common/images.h\"\n";
    for (const ControlGroup& group : ControlGroups) {
        text += QString("\n// %1\n").arg(group.comment);
        QStringList constants;
        for (const Picture& picture : group.pictures()) {
            if (!picture.constant)
                return std::nullopt;
            constants << picture.constant;
            text += QString("inline constexpr ControlImage %1{\"%2.png\", %3, {%4, %5}};\n")
                        .arg(picture.constant, picture.name)
                        .arg(picture.frames)
                        .arg(picture.size.width())
                        .arg(picture.size.height());
        }
        text += QString("inline constexpr ControlImage %1[] = {%2};\n").arg(group.list, constants.join(", "));
    }
    return text;
}

/// Leaves a header that says the same alone, so that what includes it is not compiled again.
bool writeHeader(const QString& path, const QString& text)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == text.toUtf8())
        return true;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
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
    if (arguments.value(1) == "controls" && arguments.size() == 3) {
        const auto header = controlHeader();
        if (!header)
            return fail("a control's picture has no constant");
        return writeHeader(arguments[2], *header) ? EXIT_SUCCESS : fail("cannot write " + arguments[2]);
    }
    const auto collection = Collections.find(arguments.value(1));
    if (arguments.size() < 3 || collection == Collections.end())
        return fail("usage: varuk-artwork COLLECTION FOLDER [SINGLE.qrc DOUBLE.qrc] | controls HEADER");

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
