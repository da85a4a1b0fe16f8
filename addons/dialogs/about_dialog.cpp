#include "addons/dialogs/about_dialog.h"

#include "addons/common/images.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr char Version[] = "2.2.2";
constexpr char CopyrightYears[] = "2026";

// Returns its argument, so that a label can be made, centred and added to a layout in one
// expression.
QLabel* centred(QLabel* label)
{
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* imageLabel(const char* name, const char* image)
{
    QLabel* label = centred(named<QLabel>(name));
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
    : DialogForm("AboutDialog", "About", {379, 228}, parent)
    , m_version(centred(withText<QLabel>("VersionTextLabel", "Zentrova for VARUK RQ6/7/8 Ver2.2.0.0")))
    , m_copyright(centred(named<QLabel>("CopyrightTextLabel")))
{
    setWindowIcon(embeddedIcon("varuk_VARUKRQICON16.png"));
    auto* ok = withText<QPushButton>("OKButton", "OK");
    // The button is at least 60 by 25 but never smaller than its text needs: a hint of 80 by 20
    // gives 80 by 25.
    ok->setMinimumSize(ok->sizeHint().expandedTo({60, 25}));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* product = new QVBoxLayout;
    product->setSpacing(10);
    product->addWidget(m_version);
    product->addWidget(m_copyright);

    auto* head = new QHBoxLayout;
    head->addWidget(imageLabel("IconPixmapLabel", "varuk_VARUKRQICON32.png"));
    // The stretch of 1 gives spare width to the text and leaves the icon and button at the edges.
    head->addLayout(product, 1);
    head->addWidget(ok);

    auto* badges = new QHBoxLayout;
    badges->addStretch();
    badges->addWidget(imageLabel("HUXPixmapLabel", "varuk_Hux.png"));
    badges->addSpacing(50);
    badges->addWidget(imageLabel("HUXPixmapLabel_2", "varuk_Hux2.png"));
    badges->addStretch();

    // The widgets above have no parent yet; they become the dialog's children as their layouts
    // join this one.
    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(line("upperLine"));
    column->addLayout(badges);
    column->addWidget(centred(
        withText<QLabel>("HUXTextLabel", "Runs as a plug-in, and follows the instrument's front panel.")));
    column->addWidget(line("lowerLine"));
    column->addWidget(imageLabel("RecallPixmapLabel", "varuk_Recall.png"));
    column->addWidget(centred(
        withText<QLabel>("RecallTextLabel", "Recall brings the instrument and the project into step.")));
}

void AboutDialog::execute()
{
    // Must be a named local, since its destructor schedules the form's deletion when the function
    // ends.
    const Execution execution(*this);
    m_version->setText(tr("VARUK RQ6/7/8 Zentrova Ver: ") + Version);
    m_copyright->setText(tr("Copyright © ") + CopyrightYears + tr(" The editor's authors"));
    runModally(Sizing::Fixed);
}
