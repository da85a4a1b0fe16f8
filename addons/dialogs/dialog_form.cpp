#include "addons/dialogs/dialog_form.h"

#include "platform/system/translation.h"

#include <QHBoxLayout>
#include <QPushButton>

QString messageCaption()
{
    return translated("VARUK RQ Editor");
}

DialogForm::Execution::Execution(DialogForm& form, std::vector<Link> links)
    : m_form(&form)
    , m_memory(form.memAPI())
    , m_links(std::move(links))
{
    wire(true);
}

DialogForm::Execution::~Execution()
{
    if (!m_form)
        return;
    wire(false);
    m_form->deleteLater();
}

void DialogForm::Execution::wire(bool connect)
{
    if (!m_memory)
        return;
    for (const Link& link : m_links) {
        if (link.form[0] == '0' + QSIGNAL_CODE)
            m_memory->MAPI_slotSignal(link.service, m_form, link.form, connect);
        else
            m_memory->MAPI_signalSlot(link.service, m_form, link.form, connect);
    }
}

DialogForm::DialogForm(const QString& name, const QString& caption, QSize leastSize, QWidget* parent)
    : QDialog(parent)
    , m_leastSize(leastSize)
{
    setObjectName(name);
    setWindowTitle(caption);
}

// The host bridge sets the font after construction, so the size is only known now.
bool DialogForm::runModally(Sizing sizing)
{
    ensurePolished();
    QSize size = minimumSizeHint().expandedTo(m_leastSize);
    size.setHeight(std::max(size.height(), heightForWidth(size.width())));
    if (sizing == Sizing::Fixed)
        setFixedSize(size);
    else
        resize(size);
    return exec() == Accepted;
}

QHBoxLayout* DialogForm::makeButtonRow()
{
    const char* context = metaObject()->className();
    m_okButton = named<QPushButton>("OKButton", QCoreApplication::translate(context, "OK"), this);
    m_okButton->setDefault(true);
    auto* cancel = named<QPushButton>("CancelButton", QCoreApplication::translate(context, "Cancel"), this);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_okButton);
    row->addWidget(cancel);
    return row;
}
