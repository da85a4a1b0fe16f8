#include "host/recall_bar.h"

#include "platform/appserver/gui_thread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

QPushButton* makeHostButton(const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

RecallBar::RecallBar(IVDServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_features(new QComboBox)
    , m_upload(makeHostButton("RecallUpload", tr("To Instrument"),
                              tr("Replace the chosen data in the instrument with the editor's")))
    , m_download(makeHostButton("RecallDownload", tr("From Instrument"),
                                tr("Replace the chosen data in the editor with the instrument's")))
    , m_progress(new QProgressBar)
    , m_cancel(makeHostButton("RecallCancel", tr("Cancel"), tr("Stop the recall")))
    , m_text(new QLabel)
{
    OLECHAR* names = nullptr;
    m_services.GetRecallFeatures(nullptr, &names, nullptr, nullptr, nullptr);
    m_features->addItems(takeOLEString(names).split(';'));
    m_features->setObjectName("RecallFeatures");
    m_features->setFocusPolicy(Qt::NoFocus);
    m_progress->setFixedWidth(140);
    m_text->setObjectName("RecallText");
    m_text->setTextFormat(Qt::PlainText);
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
    setRunning(false);
}

RecallBar::~RecallBar()
{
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

    ++m_run;
    m_progress->setValue(0);
    say(tr("Waiting for the instrument…"));
    setRunning(true);
    const int choice = m_features->currentIndex();
    if (FAILED(m_services.BeginRecall(upload, this, choice > 0 ? 1U << (choice - 1) : 0)))
        setRunning(false);
}

void RecallBar::cancel()
{
    m_services.CancelRecall();
    ++m_run;
    say(tr("Recall cancelled."));
    setRunning(false);
}

void RecallBar::setRunning(bool running)
{
    m_features->setEnabled(!running);
    m_upload->setEnabled(!running);
    m_download->setEnabled(!running);
    m_progress->setVisible(running);
    m_cancel->setVisible(running);
}

HRESULT RecallBar::RS_progress(int, int value, int maximum, const OLECHAR* text)
{
    postForThisRun([this, value, maximum, step = QString::fromUtf16(text)] {
        m_progress->setMaximum(maximum);
        m_progress->setValue(value);
        if (value < maximum) {
            say(step);
            return;
        }
        say(tr("Recall complete."));
        setRunning(false);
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
    postToGuiThread(this, [this, run = m_run.load(), call = std::move(call)] {
        if (run == m_run)
            call();
    });
}
