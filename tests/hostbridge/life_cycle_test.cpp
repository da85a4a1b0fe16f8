/*
 * Takes the component and its page through whole sessions in the various orders a host may choose,
 * among them release during a modal command and a host window that goes first. The LifeCycle tests
 * run once with the host's calls on the GUI thread and once with them on a worker. Calls from a
 * worker may leave work for the GUI thread, so tests use waitUntil() or deliverEvents() before
 * they look at its outcome. The add-on's log counts what it was asked to do, while titles() and
 * savedLayout() tell which windows are open.
 */
#include "host/class_loader.h"
#include "interfaces/preferences.h"
#include "platform/memapi/mem_api.h"
#include "platform/transport/midi_transport.h"
#include "tests/hostbridge/page_fixture.h"

#include <QCoreApplication>
#include <QMenuBar>

namespace {

enum class Caller { GuiThread, Worker };

/// A host that keeps its objects on its GUI thread: a sink that signs up is told there at once that the ports
/// changed, and Advise returns only when the sink has answered, or after a limit that only a failed test
/// reaches.
class HostCallingBack final : public ComObject<IConnectionPointContainer, IConnectionPoint> {
public:
    explicit HostCallingBack(ComPtr<HostObject> host)
        : m_host(std::move(host))
    {
    }

    HRESULT FindConnectionPoint(const GUID& sinkIid, IConnectionPoint** out) override
    {
        // Cleared first, since the refusal below returns without storing anything.
        storeIfWanted(out, nullptr);
        return sinkIid == IVDNotificationSink::Iid
                   ? QueryInterface(IConnectionPoint::Iid, reinterpret_cast<void**>(out))
                   : E_NOINTERFACE;
    }

    // Must be called from a worker: on the GUI thread the wait would hold up the very call it
    // waits for until the limit is reached.
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override
    {
        const HRESULT result = m_host->Advise(sink, cookie);
        auto notified = queryInterface<IVDNotificationSink>(sink);
        // Shared with the queued call, which may still run after the limit has passed and this
        // function has returned. A promise on the stack would be gone by then.
        auto answer = std::make_shared<std::promise<HRESULT>>();
        QMetaObject::invokeMethod(
            qApp,
            [notified, answer] { answer->set_value(notified->Notify(&HostNotification::PortsChanged)); },
            Qt::QueuedConnection);
        auto answered = answer->get_future();
        if (answered.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
            answers.push_back(answered.get());
        return result;
    }

    HRESULT Unadvise(std::uint32_t cookie) override { return m_host->Unadvise(cookie); }

    /// Those that came before Advise returned.
    std::vector<HRESULT> answers;

private:
    void* findInterface(const GUID& iid) override
    {
        // Its own interfaces come first, so a query for the connection point container ends here
        // and not at the real host, whose Advise does not wait.
        if (void* own = ComObject::findInterface(iid))
            return own;
        // The host's other interfaces are those of the real one, which outlives this.
        ComPtr<IUnknown> other;
        return SUCCEEDED(m_host->QueryInterface(iid, other.outUntyped())) ? other.get() : nullptr;
    }

    ComPtr<HostObject> m_host;
};

class LifeCycle : public PageFixture, public testing::WithParamInterface<Caller> {
protected:
    // The callers read variables that `call` fills by reference right afterwards, so the call has
    // to be finished when this returns.
    static void asHost(const std::function<void()>& call)
    {
        GetParam() == Caller::Worker ? onWorker(call) : call();
    }

    void openPage()
    {
        // Read before the calls, because the page may have reopened by the time asHost() returns.
        // Read later, the count could already include that reopening, and the wait would be for
        // another one.
        const int reopenings = log.reopenings;
        asHost([this] {
            activate(window.get());
            show();
        });
        ASSERT_TRUE(waitUntil([&] { return log.reopenings > reopenings; }));
    }

    void startAsHost()
    {
        asHost([this] {
            create();
            // A failed assertion leaves only the lambda; openPage() still runs after it.
            ASSERT_EQ(initialise(), S_OK);
        });
        openPage();
    }
};

INSTANTIATE_TEST_SUITE_P(, LifeCycle, testing::Values(Caller::GuiThread, Caller::Worker),
                         [](const auto& info) {
                             // Names each run after its caller, so that a failure reads
                             // PageMayOutliveItsComponent/Worker and not /1.
                             return info.param == Caller::Worker ? "Worker" : "GuiThread";
                         });

TEST_P(LifeCycle, WindowsComeBackAfterDeactivationAndInTheNextSession)
{
    startAsHost();
    EXPECT_EQ(titles(), QStringList{"Main"});
    const QRect place(450, 260, 300, 150);
    dynamic_cast<IEditorExtensions*>(open(TestCommand::Notes, &place))->loadPrivateData("remember");
    const Layout layout = savedLayout();
    ASSERT_EQ(layout.size(), 2U);
    EXPECT_EQ(layout[1], (LayoutEntry{keyOf(TestCommand::Notes), place, "remember"}));

    Bytes whileShown;
    Bytes whileAway;
    asHost([&] {
        // The second save happens when the page's windows are gone, and still has to give the same
        // bytes. The layout must therefore be kept at deactivation and not be read from open
        // windows alone.
        whileShown = save();
        page->Deactivate();
        whileAway = save();
    });
    EXPECT_TRUE(window->children().isEmpty());
    EXPECT_EQ(log.removals, 1);
    EXPECT_TRUE(whileAway == whileShown);

    openPage();
    EXPECT_EQ(savedLayout(), layout);

    asHost([this] { release(); });
    // A release from a worker may end later on the GUI thread. The old session has to be over
    // before the next one is created, as both report to the same log.
    ASSERT_TRUE(waitUntil([this] { return log.liveAddOns == 0; }));
    asHost([&] {
        create();
        initialise();
        EXPECT_EQ(load(whileShown), S_OK);
    });
    openPage();
    EXPECT_EQ(titles(), (QStringList{"Main", "Notes"}));
    EXPECT_EQ(savedLayout(), layout);
}

TEST_P(LifeCycle, SecondInitialiseHasWorkingPortsAndStartsNoAddOnAgain)
{
    startAsHost();
    // The second Initialise finds the chosen output in the preferences. The message sent
    // afterwards has to come out at `ports`, where `sent` counts it, so a pair that merely exists
    // is not enough.
    memory().MAPI_prefs()->PQ_setValue(PrefKey::OutputId, ports->ids().output.toString());

    asHost([this] { EXPECT_EQ(initialise(), S_OK); });

    EXPECT_EQ(log.initialisations, 1);
    ASSERT_TRUE(memory().MAPI_transport(PortPair::Surface));
    EXPECT_TRUE(memory().MAPI_transport(PortPair::Instrument)->send(Bytes{0xF0, 0x01, 0xF7}));
    EXPECT_TRUE(waitUntil([this] { return sent > 0; }));
}

TEST_P(LifeCycle, ReleaseDuringAModalCommandCancelsItAndWaitsForItsEnd)
{
    startAsHost();
    // Declared outside the callback because a future from std::async waits in its destructor.
    // Inside, that wait would block the GUI thread within the dialog, whose end release() is
    // waiting for.
    std::future<void> worker;
    dialogs.expect("Ask", [&](QDialog&) {
        if (GetParam() == Caller::Worker)
            worker = std::async(std::launch::async, [this] { release(); });
        else
            release();
    });

    open(TestCommand::Ask);

    EXPECT_EQ(log.executions, 1);
    EXPECT_TRUE(waitUntil([this] { return log.liveAddOns == 0; }));
    // The future is valid only in the Worker run. The wait goes through onWorker() and not
    // directly on the GUI thread.
    if (worker.valid())
        onWorker([&] { worker.wait(); });
}

TEST_P(LifeCycle, PageMayOutliveItsComponent)
{
    startAsHost();
    open(TestCommand::Notes);

    asHost([this] {
        component->Uninitialise();
        component.reset();
    });
    // With the component gone, the page refuses questions about itself but takes Show and
    // Deactivate without complaint. The rig's release() later finds just the page left to drop.
    ASSERT_TRUE(waitUntil([this] { return log.liveAddOns == 0; }));

    EXPECT_EQ(log.liveEditors, 0);
    PROPPAGEINFO info;
    EXPECT_EQ(page->GetPageInfo(&info), E_UNEXPECTED);
    EXPECT_EQ(page->Show(SW_SHOW), S_OK);
    asHost([this] { page->Deactivate(); });
}

TEST_P(LifeCycle, HostMayDeleteItsWindowFirst)
{
    startAsHost();
    open(TestCommand::Notes);

    // The assignment destroys the old window, and Qt deletes its child widgets with it, so save()
    // and Deactivate() meet a page whose widgets are already gone.
    window = std::make_unique<QWidget>();
    asHost([this] {
        save();
        page->Deactivate();
    });

    window->show();
    activate(window.get());
    show();
    EXPECT_TRUE(open(TestCommand::Main)->isVisible());
}

TEST_P(LifeCycle, PortsChangedBringsBackThePortsThatWereChosen)
{
    startAsHost();
    TMIDIProxyInOut& pair = *memory().MAPI_transport(PortPair::Instrument);
    pair.connectPorts(ports->ids(), PortPair::Instrument);
    // The rescan cuts the pair off, as the refused send below confirms. Notify then reconnects it
    // at once on the GUI thread and answers S_OK; from a worker it answers S_FALSE and the ports
    // may come back later, hence the wait at the end.
    services().CS_rescanMidiPorts();
    const Bytes message{0x90, 60, 100};
    EXPECT_FALSE(pair.send(message));

    asHost([this] {
        EXPECT_EQ(
            queryInterface<IVDNotificationSink>(component.get())->Notify(&HostNotification::PortsChanged),
            GetParam() == Caller::Worker ? S_FALSE : S_OK);
    });

    EXPECT_TRUE(waitUntil([&] { return pair.send(message); }));
}

using Page = PageFixture;

TEST_F(Page, HostMayCallBackFromItsGuiThreadBeforeAdviseReturns)
{
    create();
    const auto callingBack = makeCom<HostCallingBack>(host);
    // On a worker, so that the GUI thread is free to deliver Notify while Advise waits. If the
    // component held a lock there that Notify needs, the limit would pass and `answers` would stay
    // empty.
    onWorker([&] {
        std::uint32_t flags = HostBatchInfo::LiveMidi;
        EXPECT_EQ(component->Initialise(callingBack->unknown(), host.get(), nullptr, nullptr, &flags), S_OK);
    });
    EXPECT_THAT(callingBack->answers, testing::ElementsAre(S_OK)) << "the ports were reconnected at once";
    component->Uninitialise();
}

TEST_F(Page, CallsPostedByAWorkerMeetNothingThatIsGone)
{
    create();
    initialise();

    // The GUI thread looks at none of this before the component has lost its last reference.
    std::async(std::launch::async, [this] {
        activate(window.get());
        show();
        page->Move(&Place);
        queryInterface<IVDNotificationSink>(component.get())->Notify(&HostNotification::PortsChanged);
        services().CS_restoreLayout(false);
    }).wait();
    // wait() blocks this thread without delivering events, so whatever the worker posted is still
    // queued here. It runs in the steps below, when the component it was meant for has been
    // released.
    release();

    EXPECT_TRUE(waitUntil([this] { return log.liveAddOns == 0; }));
    deliverEvents();
    EXPECT_TRUE(window->children().isEmpty());
}

TEST_F(Page, AnswersTheHostAboutItself)
{
    create();
    EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
    initialise();
    showPage();
    EXPECT_EQ(page->Show(3), E_INVALIDARG);

    // The numbers are edges, not a size: 810 - 10 gives the width of 800 and 620 - 20 the height
    // of 600.
    const RECT place{10, 20, 810, 620};
    page->Move(&place);
    PROPPAGEINFO info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(QSize(info.width, info.height), QSize(800, 600));
    // Joined, the three texts equal the name alone, so the description and the help file add
    // nothing.
    EXPECT_EQ(takeOLEString(info.title) + takeOLEString(info.description) + takeOLEString(info.helpFile),
              "VARUK RQ6/7/8 (Multi)");
    EXPECT_EQ(window->findChild<QMenuBar*>()->parentWidget()->size(), QSize(800, 600));

    // Deactivate drops the object that SetObjects gave. The page is activated directly here, as
    // the rig's activate() would call SetObjects again and the page would fill.
    page->Deactivate();
    page->Activate(window.get(), &place, false);
    EXPECT_TRUE(window->children().isEmpty()) << "The component is forgotten";
}

TEST_F(Page, ShownBeforeInitialiseDoesNotSpoilTheAddOns)
{
    // The page is shown while the component has no service yet. That must not use up the add-ons'
    // one start, which belongs to initialise().
    create();
    showPage();
    page->Deactivate();

    initialise();
    showPage();

    EXPECT_EQ(log.initialisations, 1);
    EXPECT_EQ(titles(), QStringList{"Main"});
}

TEST_F(Page, SavingOnAWorkerWhileWindowsComeAndGoIsSafe)
{
    start();
    std::atomic<bool> done = false;
    auto saver = std::async(std::launch::async, [&] {
        while (!done) {
            // The main window stays open throughout, so the layout has at least one entry whether
            // or not the scratch window is caught in it.
            EXPECT_GE(savedLayout().size(), 1U);
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 50; ++round) {
        QWidget* editor = open(TestCommand::Scratch);
        editor->parentWidget()->move(round, round);
        editor->close();
        deliverEvents();
    }
    // The destructor of `saver` waits for its loop, so without this the test would hang at the
    // closing brace.
    done = true;
}

} // namespace
