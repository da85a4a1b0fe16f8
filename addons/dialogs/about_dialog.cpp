#include "addons/dialogs/about_dialog.h"

#include "addons/common/images.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr char Version[] = "2.2.2";
constexpr char CopyrightYears[] = "2026";

QLabel* textLabel(const char* name, const QString& text)
{
    auto* label = named<QLabel>(name, text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* imageLabel(const char* name, const char* image)
{
    QLabel* label = textLabel(name, {});
    label->setPixmap(embeddedImage(image));
    return label;
}

QFrame* line(const char* name)
{
    auto* frame = named<QFrame>(name);
    frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return frame;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : DialogForm("AboutDialog", tr("About"), {379, 228}, parent)
{
    setWindowIcon(embeddedIcon("varuk_VARUKRQICON16.png"));
    auto* ok = named<QPushButton>("OKButton", tr("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* product = new QVBoxLayout;
    product->setSpacing(10);
    product->addWidget(textLabel("VersionTextLabel", tr("VARUK RQ6/7/8 Zentrova Ver: ") + Version));
    product->addWidget(
        textLabel("CopyrightTextLabel", tr("Copyright © ") + CopyrightYears + tr(" The editor's authors")));

    auto* head = new QHBoxLayout;
    head->addWidget(imageLabel("IconPixmapLabel", "varuk_VARUKRQICON32.png"));
    head->addLayout(product, 1);
    head->addWidget(ok);

    auto* badges = new QHBoxLayout;
    badges->addStretch();
    badges->addWidget(imageLabel("HUXPixmapLabel", "varuk_Hux.png"));
    badges->addSpacing(50);
    badges->addWidget(imageLabel("HUXPixmapLabel_2", "varuk_Hux2.png"));
    badges->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(line("upperLine"));
    column->addLayout(badges);
    column->addWidget(
        textLabel("HUXTextLabel", tr("Runs as a plug-in, and follows the instrument's front panel.")));
    column->addWidget(line("lowerLine"));
    column->addWidget(imageLabel("RecallPixmapLabel", "varuk_Recall.png"));
    column->addWidget(
        textLabel("RecallTextLabel", tr("Recall brings the instrument and the project into step.")));
}

void AboutDialog::execute()
{
    const Execution execution(*this);
    runModally(Sizing::Fixed);
}
