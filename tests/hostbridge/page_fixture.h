#pragma once

#include "hostbridge/storage/layout_stream.h"
#include "tests/hostbridge/bridge_rig.h"
#include "tests/support/dialog_script.h"
#include "tests/support/waiting.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <future>

/// Runs `call` on another thread, while this one goes on with its events.
inline void onWorker(const std::function<void()>& call)
{
    const auto done = std::async(std::launch::async, call);
    ASSERT_TRUE(
        waitUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
}

/// A rig and the host's window for its page. Every test ends with nothing of the add-on left alive.
class PageFixture : public testing::Test, protected BridgeRig {
protected:
    PageFixture()
    {
        window->resize(Place.size());
        window->show();
    }

    void TearDown() override
    {
        release();
        EXPECT_TRUE(waitUntil([this] { return log.liveAddOns == 0; }));
        deliverEvents();
        EXPECT_EQ(log.liveEditors, 0);
        EXPECT_EQ(log.liveRecords, 0);
    }

    void start()
    {
        create();
        ASSERT_EQ(initialise(), S_OK);
        showPage();
    }

    void showPage()
    {
        activate(window.get());
        show();
        deliverEvents();
    }

    QWidget* open(int command, const QRect* geometry = nullptr)
    {
        QWidget* editor = nullptr;
        services().CS_openEditor(&TestAddOnGuid, command, &editor, geometry, true);
        return editor;
    }

    QWidget* find(int command)
    {
        QWidget* editor = nullptr;
        services().CS_findEditor(&TestAddOnGuid, command, &editor);
        return editor;
    }

    /// Of the windows in sight, from the bottom of the stack to its top.
    QStringList titles() const
    {
        QStringList result;
        const auto* workspace = window->findChild<QMdiArea*>();
        for (const auto* frame :
             workspace ? workspace->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>()) {
            if (frame->isVisible())
                result.append(frame->windowTitle());
        }
        return result;
    }

    Layout savedLayout()
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        EXPECT_EQ(services().CS_saveLayout(out), S_OK);
        QDataStream in(bytes);
        return readLayout(in);
    }

    void loadLayout(const Layout& layout)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeLayout(out, layout);
        QDataStream in(bytes);
        EXPECT_EQ(services().CS_loadLayout(in), S_OK);
    }

    static QString keyOf(int command) { return EditorKey{command, TestAddOnGuid}.toText(); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    DialogScript dialogs;
};
