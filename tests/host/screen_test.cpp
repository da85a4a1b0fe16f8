// The delivered host on X servers of several sizes, with a window manager that frames its windows.

#include "tests/support/child_process.h"
#include "tests/support/real_host.h"
#include "tests/support/temporary_installation.h"
#include "tests/support/waiting.h"
#include "tests/system/x_desktop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

constexpr char MainWindow[] = "VARUK RQ6/7/8";
constexpr char PresetOffer[] = "Receive Preset Voices";
/// The page at the first start, and the bar below it.
constexpr QSize NaturalSize(996, 746);

/// What a program printed to its standard output.
QString outputOf(const QStringList& command)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("output");
    ChildProcess(command, path).wait();
    QFile output(path);
    return output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()) : QString();
}

QList<int> numbersIn(const QString& text)
{
    QList<int> numbers;
    static const QRegularExpression number("-?\\d+");
    for (const auto& match : number.globalMatch(text))
        numbers << match.captured().toInt();
    return numbers;
}

/// A window's client area and its frame, as the X server and the window manager see them, and what the
/// window manager lets the user do with it.
struct XWindow {
    QRect client;
    QRect frame;
    QString actions;
};

std::optional<XWindow> shownWindow(const QString& title)
{
    const QString id = outputOf({"xdotool", "search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
    if (id.isEmpty())
        return {};
    const QString info = outputOf({"xwininfo", "-id", id});
    static const QRegularExpression field(
        "Absolute upper-left X: +(-?\\d+).*Absolute upper-left Y: +(-?\\d+).*"
        "Width: (\\d+).*Height: (\\d+)",
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = field.match(info);
    const QList<int> extents =
        numbersIn(outputOf({"xprop", "-id", id, "_NET_FRAME_EXTENTS"}).section('=', 1));
    if (!match.hasMatch() || extents.size() != 4)
        return {};
    const QRect client(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                       match.captured(4).toInt());
    return XWindow{client, client.marginsAdded({extents[0], extents[2], extents[1], extents[3]}),
                   outputOf({"xprop", "-id", id, "_NET_WM_ALLOWED_ACTIONS"})};
}

/// The part of the screen that the window manager leaves to windows.
QRect workArea()
{
    const QList<int> area = numbersIn(outputOf({"xprop", "-root", "_NET_WORKAREA"}).section('=', 1));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

std::string text(const QRect& rect)
{
    return QString("%1x%2%3%4%5%6")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x() < 0 ? "" : "+")
        .arg(rect.x())
        .arg(rect.y() < 0 ? "" : "+")
        .arg(rect.y())
        .toStdString();
}

class Screens : public testing::Test {
protected:
    ~Screens() override
    {
        m_host.reset();
        m_desktop.reset();
        for (const auto& [name, value] : m_environment)
            qputenv(name, value);
    }

    /// Starts the host for the first time, in a home folder of its own on a desktop of its own, and waits
    /// until its windows are on screen and stay where they are.
    std::pair<XWindow, XWindow> firstStart(QSize screen, QMargins panels = {})
    {
        m_host.reset();
        m_desktop.reset();
        const QString home = m_folder.filePath(QString("home %1").arg(++m_starts));
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home));
        m_desktop.emplace(screen, panels);
        m_host.emplace(realHostCommand(home + "/first.varuk"), home + "/host.log");

        std::optional<XWindow> main;
        std::optional<XWindow> offer;
        const auto same = [](const std::optional<XWindow>& one, const std::optional<XWindow>& other) {
            return one && other && one->frame == other->frame;
        };
        EXPECT_TRUE(waitUntil([&] {
            const auto before = std::pair(main, offer);
            main = shownWindow(MainWindow);
            offer = shownWindow(PresetOffer);
            return same(before.first, main) && same(before.second, offer);
        }));
        return {main.value_or(XWindow()), offer.value_or(XWindow())};
    }

private:
    std::vector<std::pair<const char*, QByteArray>> m_environment{
        {"DISPLAY", qgetenv("DISPLAY")},
        {"QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM")},
        {"HOME", qgetenv("HOME")},
        {"XDG_RUNTIME_DIR", qgetenv("XDG_RUNTIME_DIR")}};
    QTemporaryDir m_folder;
    int m_starts = 0;
    std::optional<XDesktop> m_desktop;
    std::optional<ChildProcess> m_host;
};

// Where the desktop has panels, the windows keep out of them.
TEST_F(Screens, WindowsAreWholeOnTheScreenAtTheFirstStartAndNaturalWhereTheyFit)
{
    constexpr int Panel = 40;
    const struct {
        QSize screen;
        QMargins panels;
        bool natural;
    } cases[] = {
        {{1280, 720}, {}, false},
        {{1024, 600}, {}, false},
        {{1920, 1080}, {}, true},
        {{1280, 720}, {0, Panel, 0, 0}, false},
        {{1280, 800}, {0, 0, 0, Panel}, false},
        {{1920, 1080}, {Panel, 0, 0, Panel}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.width() << 'x' << c.screen.height() << " with room for windows "
                     << text(QRect(QPoint(), c.screen).marginsRemoved(c.panels)));
        const auto [main, offer] = firstStart(c.screen, c.panels);
        const QRect area = workArea();
        EXPECT_EQ(area, QRect(QPoint(), c.screen).marginsRemoved(c.panels));
        EXPECT_TRUE(area.contains(main.frame)) << text(main.frame);
        EXPECT_TRUE(area.contains(offer.frame)) << text(offer.frame);
        EXPECT_TRUE(main.frame.contains(offer.frame)) << "The offer stands in front of the editor";
        EXPECT_EQ(main.client.size() == NaturalSize, c.natural) << text(main.client);
        EXPECT_THAT(main.actions.toStdString(), testing::HasSubstr("_NET_WM_ACTION_MAXIMIZE_VERT"));
        EXPECT_THAT(offer.actions.toStdString(), testing::Not(testing::HasSubstr("MAXIMIZE")))
            << "Its size is fixed";
    }
}

} // namespace
