#pragma once

#include "platform/com/com_ptr.h"
#include "platform/memapi/mem_api.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;

/// One of the faces of the service's Qt-side object; null without a service.
template <class Interface>
Interface* serviceAs(IMemAPI* memory)
{
    return memory ? dynamic_cast<Interface*>(memory->MAPI_qself()) : nullptr;
}

template <class Widget, class... Arguments>
Widget* named(const QString& objectName, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(objectName);
    return widget;
}

/// The title of message boxes.
QString messageCaption();

/// What the add-on's dialogs have in common. Each is made for one command, given the memory service by
/// DialogsIEditorExtensions, and run once by its `execute()`. GUI thread.
///
/// The host may take the window away at any time, so a form can be gone after anything that waits for the
/// user.
class DialogForm : public QDialog {
public:
    virtual IMemAPI* memAPI() const { return nullptr; }

protected:
    enum class Sizing { Fixed, Resizable };

    /// Spans a form's `execute()`: wires the form to the service, and in the end has it deleted.
    class Execution {
    public:
        /// A SIGNAL() of the one and a SLOT() of the other.
        struct Link {
            const char* form;
            const char* service;
        };

        explicit Execution(DialogForm& form, std::vector<Link> links = {});
        Execution(const Execution&) = delete;
        Execution& operator=(const Execution&) = delete;
        ~Execution();

        bool formExists() const { return !m_form.isNull(); }

    private:
        void wire(bool connect);

        const QPointer<DialogForm> m_form;
        const ComPtr<IMemAPI> m_memory;
        const std::vector<Link> m_links;
    };

    /// `name` is also the context in which its texts are translated. The form grows beyond `leastSize` as far
    /// as they need.
    DialogForm(const QString& name, const char* caption, QSize leastSize, QWidget* parent);

    /// Hands `show` the translation of a literal, now and at every languageChange().
    void keepTranslated(const char* text, std::function<void(const QString&)> show);
    template <class Widget>
    Widget* withText(const QString& name, const char* text, QWidget* parent = nullptr)
    {
        auto* widget = named<Widget>(name, parent);
        keepTranslated(text, [widget](const QString& shown) { widget->setText(shown); });
        return widget;
    }
    /// Each entry has its row as its data.
    void addEntries(QComboBox* box, std::initializer_list<const char*> texts);

    void languageChange();
    void changeEvent(QEvent* event) override;

    /// True if the form was accepted and still exists.
    bool runModally(Sizing sizing);

    /// A row that ends in OK and Cancel, which accept and reject.
    QHBoxLayout* makeButtonRow();
    QPushButton* okButton() const { return m_okButton; }
    /// Appends that row, led by a "Monitor" check box, which it returns.
    QCheckBox* addMonitorRow(QBoxLayout& column, const char* checkBoxName);

private:
    const QByteArray m_context;
    std::vector<std::function<void()>> m_texts;
    const QSize m_leastSize;
    QPushButton* m_okButton = nullptr;
};
