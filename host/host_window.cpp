/*
 * Shows the editor's page above a bar for recall and saving, and takes the project through
 * claiming, loading, saving and quitting. open() claims the project before it reads it. After
 * that, saveProject() writes it with dialogs where needed, and keepProjectQuietly() without them.
 * m_ending is set by end() or by a refused claim; code that comes back from a dialog reads it to
 * learn that it should neither ask nor show anything more.
 */
#include "host/host_window.h"

#include "host/recall_bar.h"

#include "platform/system/files.h"
#include "platform/utilities/file_dialogs.h"
#include "platform/utilities/modal_dialogs.h"
#include "platform/utilities/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// A name beside the project that no file has yet.
QString newProjectPath(const QString& project)
{
    const QDir folder = QFileInfo(project).dir();
    // A lock counts as taken even without its project file. If "new project.varuk" is taken, "new
    // project 2.varuk" is tried next, then 3 and so on.
    const auto taken = [](const QString& path) {
        return QFileInfo::exists(path) || QFileInfo::exists(path + ".lock");
    };
    QString path = folder.filePath(HostWindow::tr("new project.varuk"));
    for (int number = 2; taken(path); ++number)
        path = folder.filePath(HostWindow::tr("new project %1.varuk").arg(number));
    return path;
}

/// Which file holds the project and who made it, so that a lock that no host takes over, as one made on
/// another computer, can be removed by hand.
QString lockHolder(const Project::Holder& holder)
{
    // Process 0 stands for an unknown maker, so the text can name the lock file only.
    if (holder.process == 0) {
        return HostWindow::tr("Its lock %1 does not say which editor made it. If no editor has the project "
                              "open, remove that file.")
            .arg(holder.lockFile);
    }
    const QString maker = holder.application.isEmpty()
                              ? HostWindow::tr("process %1").arg(holder.process)
                              : HostWindow::tr("%1, process %2,").arg(holder.application).arg(holder.process);
    // The texts go in with one arg() call, so that a "%2" within a file name is not taken for a
    // place to fill.
    return holder.host.isEmpty()
               ? HostWindow::tr(
                     "Its lock %1 was made by %2. If that editor no longer runs, remove that file.")
                     .arg(holder.lockFile, maker)
               : HostWindow::tr("Its lock %1 was made by %2 on the computer %3. If that editor no longer "
                                "runs, remove that file.")
                     .arg(holder.lockFile, maker, holder.host);
}

QString whyNotSaved(Project::Saved saved, const Project& project, const QString& path)
{
    switch (saved) {
    case Project::Saved::OpenElsewhere:
        return HostWindow::tr("The project %1 is open in another editor, and was not saved.").arg(path)
               + "\n\n" + lockHolder(project.holder());
    case Project::Saved::LinksWithoutEnd:
        return HostWindow::tr("The project could not be saved to %1: its links lead round in a circle, or "
                              "through more than %2 links.")
            .arg(path)
            .arg(LinksFollowed);
    // Both callers ask only after a save that did not succeed, so Yes is listed just to complete
    // the switch.
    case Project::Saved::Failed:
    case Project::Saved::Yes: break;
    }
    return HostWindow::tr("The project could not be saved to %1.").arg(path);
}

} // namespace

// m_editor has to be initialised first, because the project and the recall bar are made from it. A
// HostError from the editor leaves through here.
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
    // The page is placed by a rectangle and not by a layout, so eventFilter() passes each resize
    // on to it.
    m_pageArea->installEventFilter(this);
    NS_Utilities::keepWindowsOnScreen();
    // The column has no margins or spacing, so the page gets just the size it asks for: a page of
    // 800 by 600 over a bar 40 high makes a window of 800 by 640.
    resize(m_editor->pageSize() + QSize(0, bar->sizeHint().height()));
    showTitle();
}

HostWindow::~HostWindow()
{
    // The event filter and the recall bar both use the editor, so they go before it. m_pageArea is
    // the page's parent and stays until the base class deletes its children, after the editor has
    // gone.
    m_pageArea->removeEventFilter(this);
    delete m_recall;
    m_editor.reset();
}

bool HostWindow::open()
{
    if (!m_project.claim()) {
        QMessageBox::critical(this, ProductName,
                              tr("The project %1 is open in another editor.\n\nThis one ends and leaves the "
                                 "project to it. Quit the other editor first, or start this one with "
                                 "another project.")
                                      .arg(m_project.path())
                                  + "\n\n" + lockHolder(m_project.holder()));
        // With this set, closeEvent() accepts at once and end() does nothing, so neither tries to
        // save a project that belongs to another editor.
        m_ending = true;
        return false;
    }
    if (!m_project.load()) {
        QMessageBox::warning(
            this, m_editor->title(),
            tr("The project %1 is damaged or cannot be read.\n\nThe editor starts without it and "
               "leaves the file as it is. Saving will ask for another name.")
                .arg(m_project.path()));
    }
    // A kill while the message was open.
    if (m_ending)
        return true;
    // showPage() reads the size of the page area, which the layout would otherwise not have set
    // before the window is shown.
    layout()->activate();
    m_editor->showPage(m_pageArea);
    show();
    return true;
}

bool HostWindow::saveProject()
{
    QString path = m_project.path();
    if (m_project.isProtected()) {
        QFileDialog dialog(this, tr("Save Project As"), newProjectPath(path), tr("Projects (*.varuk)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        NS_Utilities::makeRoomForNames(dialog);
        path = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        // end() may have closed the dialog. It sees to the saving itself, so nothing is written
        // from here.
        if (path.isEmpty() || m_ending)
            return false;
    }
    if (const Project::Saved saved = m_project.saveAs(path); saved != Project::Saved::Yes) {
        if (!m_ending)
            QMessageBox::warning(this, m_editor->title(), whyNotSaved(saved, m_project, path));
        return false;
    }
    m_recall->say(tr("Project saved."));
    // Saving under another name can change the project's name in the title.
    showTitle();
    return true;
}

void HostWindow::end()
{
    // A second call does nothing, even if it comes while the first is still saving.
    if (std::exchange(m_ending, true))
        return;
    // Whoever waits for one of these dialogs finds m_ending already set when it returns.
    TModalDialogObserver().cancelAllDialogs();
    keepProjectQuietly();
    // Every event loop ends, and so does that of each dialog opened from here on, whoever opens it.
    QCoreApplication::exit(0);
}

/// There is nobody to ask, so whatever cannot be kept is reported on the terminal.
void HostWindow::keepProjectQuietly()
{
    const bool elsewhere = m_project.isProtected();
    // Nothing is written without the claim. A protected project goes to a new file, so it is
    // written only for unsaved changes; otherwise every quit would leave one more copy beside it.
    if (!m_project.isClaimed() || (elsewhere && !m_project.hasUnsavedChanges()))
        return;
    const QString path = elsewhere ? newProjectPath(m_project.path()) : m_project.path();
    if (const Project::Saved saved = m_project.saveAs(path); saved != Project::Saved::Yes)
        qWarning("%s", qUtf8Printable(whyNotSaved(saved, m_project, path)));
    else if (elsewhere)
        qWarning("%s", qUtf8Printable(tr("The project was saved to %1.").arg(path)));
}

void HostWindow::showTitle()
{
    const QString name = m_project.name();
    setWindowTitle(name.isEmpty() ? m_editor->title() : name + " – " + m_editor->title());
}

// The conditions are tried from left to right until one accepts the close. The project is saved
// only if there is something to keep, and the question comes up only if that save failed or was
// cancelled. Cancel, the default answer, keeps the window open.
void HostWindow::closeEvent(QCloseEvent* event)
{
    // Saving a protected project opens a file dialog, which would be pointless without changes.
    const bool nothingToKeep = m_project.isProtected() && !m_project.hasUnsavedChanges();
    // end() may come while a question of this very close is open.
    event->setAccepted(
        m_ending || nothingToKeep || saveProject() || m_ending
        || QMessageBox::warning(this, m_editor->title(), tr("Quit without saving the project?"),
                                QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Discard);
}

bool HostWindow::eventFilter(QObject*, QEvent* event)
{
    // The filter is installed on m_pageArea alone, so the watched object needs no check.
    if (event->type() == QEvent::Resize)
        m_editor->resizePage(m_pageArea->size());
    // The area still handles the event itself.
    return false;
}
