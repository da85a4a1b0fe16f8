// Typesets the user's manual, which is written in Markdown, as a PDF file.

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The same colour goes on all headings; TableHead is the background behind a table's first row.
constexpr QColor Accent(0x1F, 0x4E, 0x6B);
constexpr QColor TableHead(0xE6, 0xED, 0xF1);

void styleHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Markdown import gives headings a level from 1 up; ordinary paragraphs have 0 and keep
        // their look.
        if (block.blockFormat().headingLevel() == 0)
            continue;
        QTextCursor cursor(block);
        // mergeCharFormat changes the selected characters, so the block's text is selected first.
        // Merging, unlike setting, keeps the size and weight that the import gave the heading.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextBlockFormat spacing;
        spacing.setTopMargin(18);
        spacing.setBottomMargin(6);
        cursor.mergeBlockFormat(spacing);
        QTextCharFormat colour;
        colour.setForeground(Accent);
        cursor.mergeCharFormat(colour);
    }
}

void styleTable(QTextTable& table)
{
    // setFormat replaces the whole format, so this starts from the table's own and keeps what is
    // not named here.
    QTextTableFormat format = table.format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setTopMargin(6);
    format.setBottomMargin(6);
    table.setFormat(format);
    for (int column = 0; column < table.columns(); ++column) {
        QTextTableCell cell = table.cellAt(0, column);
        QTextCharFormat head = cell.format();
        head.setBackground(TableHead);
        cell.setFormat(head);
    }
}

void typeset(const QString& markdown, QIODevice& output)
{
    QTextDocument document;
    document.setDefaultFont(QFont("Liberation Sans", 10));
    document.setMarkdown(markdown);
    // Styling has to follow setMarkdown, which replaces the document's contents along with their
    // formats.
    styleHeadings(document);
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            styleTable(*table);
    }

    QPdfWriter writer(&output);
    // The first block's text becomes the PDF's title, so the manual should open with its heading.
    writer.setTitle(document.begin().text());
    writer.setPageSize(QPageSize::A4);
    writer.setPageMargins({}); // the document brings its own
    document.print(&writer);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the environment must
    // be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QLoggingCategory::setFilterRules("default.warning=false"); // about the missing desktop session
    const QGuiApplication application(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        qCritical("usage: varuk-manual MARKDOWN PDF");
        return 1;
    }
    QFile source(arguments[1]);
    // QSaveFile writes to a temporary file that replaces the target in commit(), so after a
    // failure an earlier PDF stays as it was.
    QSaveFile target(arguments[2]);
    if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly)) {
        typeset(QString::fromUtf8(source.readAll()), target);
        if (target.commit())
            return 0;
    }
    qCritical("cannot make %s from %s", argv[2], argv[1]);
    return 1;
}
