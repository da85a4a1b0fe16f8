/*
 * Carries out what the add-on's dialogs share: translated texts, wiring to the memory service,
 * sizing and the usual buttons. Texts are registered while a form is built and shown again on each
 * language change. A form's execute() holds an Execution, which wires on construction and unwires
 * on destruction, and calls runModally() in between. Since the form can vanish during that wait,
 * the clean-up goes through a guarded pointer.
 */
#include "addons/dialogs/dialog_form.h"

#include "addons/common/panel/controls.h"
#include "platform/system/slips.h"
#include "platform/system/translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComplex>

namespace {

/// Marks a list that has the keyboard as plainly as the panels mark a dial: the desktop's style draws a thin
/// line in the colour of a selection, which is lost on a dark dialog.
class PlainFocusStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        // The normal drawing comes first, so that the ring lies on top of it.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ComboBox || !(option->state & State_HasFocus))
            return;
        constexpr qreal Width = 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(PanelColour::Focus, Width));
        painter->setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the outline moves in by half the width, 1, and the
        // 2-wide ring stays inside the rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(Width / 2, Width / 2, -Width / 2, -Width / 2),
                                 2, 2);
        painter->restore();
    }
};

} // namespace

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
    // If the form is already gone there is nothing to unwire or delete.
    if (!m_form)
        return;
    wire(false);
    // Deletion waits for the event loop, because the form's own execute() is still on the stack.
    m_form->deleteLater();
}

void DialogForm::Execution::wire(bool connect)
{
    if (!m_memory)
        return;
    for (const Link& link : m_links) {
        // SIGNAL() puts the digit 2 before the signature and SLOT() a 1, so the first character
        // tells which way the link runs: "2changed()" on the form goes to a slot of the service.
        const HRESULT wired = link.form[0] == '0' + QSIGNAL_CODE
                                  ? m_memory->MAPI_slotSignal(link.service, m_form, link.form, connect)
                                  : m_memory->MAPI_signalSlot(link.service, m_form, link.form, connect);
        VARUK_ENSURE(wired == S_OK);
    }
}

DialogForm::DialogForm(const QString& name, const char* caption, QSize leastSize, QWidget* parent)
    : QDialog(parent)
    , m_context(name.toUtf8())
    , m_leastSize(leastSize)
{
    setObjectName(name);
    keepTranslated(caption, [this](const QString& shown) { setWindowTitle(shown); });
}

// Only the pointer to the text is stored, so it must be a literal or live as long as the form.
void DialogForm::keepTranslated(const char* text, std::function<void(const QString&)> show)
{
    m_texts.emplace_back([this, text, show = std::move(show)] {
        show(QCoreApplication::translate(m_context.constData(), text));
    });
    m_texts.back()();
}

void DialogForm::addEntries(QComboBox* box, std::initializer_list<const char*> texts)
{
    for (const char* text : texts) {
        // The row is the count before adding, so the third entry gets 2. The callback writes to
        // that row later, so rows must not be moved or removed.
        const int row = box->count();
        box->addItem({}, row);
        keepTranslated(text, [box, row](const QString& shown) { box->setItemText(row, shown); });
    }
}

void DialogForm::languageChange()
{
    for (const auto& showText : m_texts)
        showText();
}

void DialogForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}

// The host bridge sets the font after construction, so the size is only known now.
bool DialogForm::runModally(Sizing sizing)
{
    ensurePolished();
    // The style's code is in this library, so it goes with the dialog.
    auto* focusStyle = new PlainFocusStyle;
    // setStyle() takes no ownership; the form as parent deletes the style. Lists added after this
    // point don't get it.
    focusStyle->setParent(this);
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setStyle(focusStyle);
    // A hint of 300 by 250 with a least size of 379 by 228 gives 379 by 250. Wrapped text may then
    // raise the height; heightForWidth() is -1 without such a layout and changes nothing.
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
    m_okButton = withText<QPushButton>("OKButton", "OK", this);
    m_okButton->setDefault(true);
    auto* cancel = withText<QPushButton>("CancelButton", "Cancel", this);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_okButton);
    row->addWidget(cancel);
    return row;
}

QCheckBox* DialogForm::addMonitorRow(QBoxLayout& column, const char* checkBoxName)
{
    auto* monitor = withText<QCheckBox>(checkBoxName, "Monitor", this);
    QHBoxLayout* row = makeButtonRow();
    // Position 0 is before the stretch, so the check box stays left and the buttons right.
    row->insertWidget(0, monitor);
    column.addLayout(row);
    return monitor;
}
