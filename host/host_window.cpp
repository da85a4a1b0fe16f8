#include "host/host_window.h"

#include "host/recall_bar.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

HostWindow::HostWindow(PortDrivers drivers, const QString& projectPath)
    : m_editor(std::make_unique<EditorPlugin>(std::move(drivers)))
    , m_project(*m_editor, projectPath)
    , m_pageArea(new QWidget)
    , m_recall(new RecallBar(m_editor->services(), m_editor->host().router()))
{
    auto* save =
        makeHostButton("SaveProject", tr("Save Project"),
                       tr("Keep the sounds, ports and windows for the next start. Quitting does this too."));
    connect(save, &QPushButton::clicked, this, &HostWindow::saveProject);

    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(m_recall, 1);
    row->addWidget(save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_pageArea, 1);
    column->addWidget(bar);

    m_pageArea->setMinimumHeight(200);
    m_pageArea->installEventFilter(this);
    const QSize wanted = m_editor->pageSize() + QSize(0, bar->sizeHint().height());
    resize(wanted.boundedTo(screen()->availableSize()));
    showTitle();
}

HostWindow::~HostWindow()
{
    m_pageArea->removeEventFilter(this);
    delete m_recall;
    m_editor.reset();
}

void HostWindow::open()
{
    if (!m_project.load()) {
        QMessageBox::warning(
            this, m_editor->title(),
            tr("The project %1 is damaged or cannot be read.\n\nThe editor starts without it and "
               "leaves the file as it is. Saving will ask for another name.")
                .arg(m_project.path()));
    }
    layout()->activate();
    m_editor->showPage(m_pageArea);
    show();
}

bool HostWindow::saveProject()
{
    QString path = m_project.path();
    if (m_project.isProtected()) {
        const QString suggestion = QFileInfo(path).dir().filePath(tr("new project.varuk"));
        path =
            QFileDialog::getSaveFileName(this, tr("Save Project As"), suggestion, tr("Projects (*.varuk)"));
        if (path.isEmpty())
            return false;
    }
    if (!m_project.saveAs(path)) {
        QMessageBox::warning(this, m_editor->title(), tr("The project could not be saved to %1.").arg(path));
        return false;
    }
    m_recall->say(tr("Project saved."));
    showTitle();
    return true;
}

void HostWindow::showTitle()
{
    const QString name = m_project.name();
    setWindowTitle(name.isEmpty() ? m_editor->title() : name + " – " + m_editor->title());
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    const bool nothingToKeep = m_project.isProtected() && !m_project.hasUnsavedChanges();
    event->setAccepted(
        nothingToKeep || saveProject()
        || QMessageBox::warning(this, m_editor->title(), tr("Quit without saving the project?"),
                                QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Discard);
}

bool HostWindow::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        m_editor->resizePage(m_pageArea->size());
    return false;
}
