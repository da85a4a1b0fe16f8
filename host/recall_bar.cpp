/*
 * Takes a recall from the user's choice to its last byte. start() asks, then hands this object to
 * the services as their progress sink. What the sink is told is posted to the GUI thread under the
 * number of the current run, so a report from a cancelled run is dropped there. A report that
 * reaches its maximum leads to finishOnceSent(), which looks at the router again and again until
 * the output has nothing waiting or its port has gone away. setRunning() switches the controls
 * between idle and running.
 */
#include "host/recall_bar.h"

#include "host/host_object.h"
#include "platform/appserver/gui_thread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

QPushButton* makeHostButton(const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

RecallBar::RecallBar(IVDServices& services, MidiRouter& router, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_router(router)
    , m_features(new QComboBox)
    , m_upload(makeHostButton("RecallUpload", tr("To Instrument"),
                              tr("Replace the chosen data in the instrument with the editor's")))
    , m_download(makeHostButton("RecallDownload", tr("From Instrument"),
                                tr("Replace the chosen data in the editor with the instrument's")))
    , m_progress(new QProgressBar)
    , m_cancel(makeHostButton("RecallCancel", tr("Cancel"), tr("Stop the recall")))
    , m_text(new QLabel)
    , m_sendingWatch(new QTimer(this))
{
    // The names come as one text parted by semicolons. Their order matters, since start() works
    // out the feature mask from the position in the box.
    OLECHAR* names = nullptr;
    m_services.GetRecallFeatures(nullptr, &names, nullptr, nullptr, nullptr);
    m_features->addItems(takeOLEString(names).split(';'));
    m_features->setObjectName("RecallFeatures");
    m_features->setFocusPolicy(Qt::NoFocus);
    m_progress->setFixedWidth(140);
    m_text->setObjectName("RecallText");
    m_text->setTextFormat(Qt::PlainText);
    // With its width ignored, a long text is cut off instead of widening the whole bar.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    for (QWidget* widget : std::initializer_list<QWidget*>{new QLabel(tr("Recall")), m_features, m_upload,
                                                           m_download, m_progress, m_cancel})
        row->addWidget(widget);
    row->addWidget(m_text, 1);

    connect(m_upload, &QPushButton::clicked, this, [this] { start(true); });
    connect(m_download, &QPushButton::clicked, this, [this] { start(false); });
    connect(m_cancel, &QPushButton::clicked, this, &RecallBar::cancel);
    m_sendingWatch->setInterval(std::chrono::milliseconds(50));
    m_sendingWatch->callOnTimeout(this, &RecallBar::finishOnceSent);
    setRunning(false);
}

RecallBar::~RecallBar()
{
    // The services hold this object as their sink, so the recall has to end before the bar does.
    m_services.CancelRecall();
}

void RecallBar::say(const QString& text)
{
    m_text->setText(text);
}

void RecallBar::start(bool upload)
{
    // Either direction overwrites sounds that may exist nowhere else, and the buttons stand side by side.
    const QString question = upload ? tr("Replace \"%1\" in the instrument with the editor's data?")
                                    : tr("Replace \"%1\" in the editor with the instrument's data?");
    if (QMessageBox::question(this, tr("Recall"), question.arg(m_features->currentText()))
        != QMessageBox::Yes)
        return;

    // Raised before BeginRecall(), so that reports made during that call already belong to the new
    // run.
    ++m_run;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    say(tr("Waiting for the instrument…"));
    setRunning(true);
    const int choice = m_features->currentIndex();
    // The first entry, or an empty box, gives mask 0. Each later one has a bit of its own: entry 1
    // gives 1, entry 3 gives 1 << 2 = 4.
    if (FAILED(m_services.BeginRecall(upload, this, choice > 0 ? 1U << (choice - 1) : 0))) {
        say(tr("The recall could not be started."));
        setRunning(false);
    }
    m_output = upload ? m_router.outputOf(InstrumentSlot) : 0;
    // The count is a baseline: finishOnceSent() takes any other value to mean that the port was
    // away during this run.
    m_earlierAbsences = m_router.outputState(m_output).absences;
}

void RecallBar::cancel()
{
    // The source is stopped before the queue is emptied; the other way round, the recall could
    // refill it in between.
    m_services.CancelRecall();
    m_router.discardWaiting(m_output);
    ++m_run;
    say(tr("Recall cancelled."));
    setRunning(false);
}

/// The editor is done once it has handed everything over, which may be minutes before a cable has carried it.
void RecallBar::finishOnceSent()
{
    const OutputState output = m_router.outputState(m_output);
    // Looked at before the queue, because an empty queue proves nothing once the port has been
    // away.
    if (output.absences != m_earlierAbsences) {
        say(tr("The MIDI port went away: the instrument may not have received everything."));
        setRunning(false);
    } else if (output.waiting == 0) {
        say(m_completionText);
        setRunning(false);
    } else {
        say(tr("Still sending: leave the instrument switched on…"));
        // A range of 0 to 0 turns the bar into a busy display. start() sets 0 to 100 again for the
        // next run.
        m_progress->setMaximum(0);
        // Brings control back here after 50 ms, until one of the branches above ends the run and
        // setRunning() stops the timer.
        m_sendingWatch->start();
    }
}

void RecallBar::setRunning(bool running)
{
    m_features->setEnabled(!running);
    m_upload->setEnabled(!running);
    m_download->setEnabled(!running);
    m_progress->setVisible(running);
    m_cancel->setVisible(running);
    m_sendingWatch->stop();
}

HRESULT RecallBar::RS_progress(int, int value, int maximum, const OLECHAR* text)
{
    // The text is copied now, as the caller's pointer need not be valid when the posted call runs.
    postForThisRun([this, value, maximum, step = QString::fromUtf16(text)] {
        m_progress->setMaximum(maximum);
        m_progress->setValue(value);
        if (value < maximum) {
            say(step);
            return;
        }
        // The completion text is held back until the queue is empty, so that the user does not
        // switch the instrument off too early.
        m_completionText = step;
        finishOnceSent();
    });
    return S_OK;
}

HRESULT RecallBar::RS_finished(int, HRESULT)
{
    postForThisRun([this] { setRunning(false); });
    return S_OK;
}

void RecallBar::postForThisRun(std::function<void()> call)
{
    // The run is read when the report is made and compared when it is delivered: one posted in run
    // 3 is dropped if a cancel has made it 4. The reading may happen on another thread, hence the
    // atomic.
    postToGuiThread(this, [this, run = m_run.load(), call = std::move(call)] {
        if (run == m_run)
            call();
    });
}
