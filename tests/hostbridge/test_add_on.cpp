#include "tests/hostbridge/test_add_on.h"

#include "interfaces/client_services.h"
#include "platform/com/com_object.h"

#include <QMessageBox>
#include <QScrollArea>
#include <QVariant>

namespace {

struct CommandRow {
    const char* menuPath;
    std::uint16_t menuSortKey;
    std::uint16_t itemSortKey;
    CommandFlags flags;
    const char* accelerator = "";
    int editorIndex = 0;
};

constexpr CommandFlags Single = CommandFlag::SingleInstance;
constexpr CommandRow Commands[] = {
    {"&Windows[/]Main", 1020, 3, Single | CommandFlag::KeepOnClose | CommandFlag::OpenAtStart, "Ctrl+1"},
    {"&Windows[/]More[/]Notes", 1040, 5, Single},
    {"&Windows[/][/]More[/]Scratch", 1040, 4, CommandFlag::SeparatorBefore},
    {"&File[/]Run", 4, 1, Single | CommandFlag::Execute | CommandFlag::SeparatorBefore},
    {"&File[/]Ask", 4, 1, Single | CommandFlag::Execute},
    {"", 0, 0, Single | CommandFlag::CloseSiblings, "", TestCommand::Notes},
    {"Lend", 1, 1, Single | CommandFlag::Execute | CommandFlag::KeepCommandWidget},
    {"", 0, 0, Single},
    {"Palette", 0, 0, Single | CommandFlag::ToolWindow},
};

TestAddOnLog theLog;

class Editor : public QWidget, public IEditorExtensions {
public:
    Editor(IGenericEditorPluginInterface& addOn, int index, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_addOn(addOn)
        , m_index(index)
    {
        ++theLog.liveEditors;
    }
    ~Editor() override { --theLog.liveEditors; }

    int savePrivateData(QVariant& data) override
    {
        if (m_index == TestCommand::Notes)
            data = m_notes;
        return 0;
    }

    int loadPrivateData(const QVariant& data) override
    {
        m_notes = data;
        return 0;
    }

    int EX_setMemAPI(IMemAPI* memory) override
    {
        setEnabled(memory != nullptr);
        return 0;
    }

    HRESULT EX_execute() override
    {
        if (m_index == TestCommand::Ask)
            QMessageBox::question(parentWidget(), "Ask", "Well?");
        ++theLog.executions;
        return S_OK;
    }

    HRESULT EX_getAddOn(IGenericEditorPluginInterface** addOn) override
    {
        *addOn = &m_addOn;
        return S_OK;
    }

private:
    IGenericEditorPluginInterface& m_addOn;
    int m_index;
    QVariant m_notes;
};

class TestAddOn final : public ComObject<IGenericEditorPluginInterface> {
public:
    TestAddOn()
    {
        if (theLog.liveAddOns++ == 0)
            theLog.initialisations = theLog.executions = theLog.reopenings = theLog.removals = 0;
    }
    ~TestAddOn() override { --theLog.liveAddOns; }

    HRESULT Initialise(IMemAPI* memory, IClientServices* services) override
    {
        theLog.memory = memory;
        theLog.services = m_services = services;
        ++theLog.initialisations;
        return S_OK;
    }

    HRESULT Reserved() override { return S_OK; }

    HRESULT Notify(int event) override
    {
        QWidget* toolbar = nullptr;
        if (event == UiEvent::MenusBuilt)
            m_services->CS_openEditor(&TestAddOnGuid, TestCommand::Toolbar, &toolbar, nullptr, true);
        else
            ++(event == UiEvent::UiRemoved ? theLog.removals : theLog.reopenings);
        return S_OK;
    }

    int GetCommandCount(int*) override { return std::size(Commands); }

    COMMAND_DESC* GetCommandDescription(int index, HRESULT*) override
    {
        const CommandRow& row = Commands[index - 1];
        ++theLog.liveRecords;
        return new COMMAND_DESC{.guid = TestAddOnGuid,
                                .caption = QString("Command %1").arg(index),
                                .accelerator = QKeySequence(row.accelerator),
                                .menuPath = row.menuPath,
                                .menuSortKey = row.menuSortKey,
                                .itemSortKey = row.itemSortKey,
                                .flags = row.flags,
                                .editorIndex = row.editorIndex,
                                .menuId = row.menuSortKey};
    }

    COMMAND_DESC* GetCommandDescriptionEx(int index, HRESULT* status) override
    {
        COMMAND_DESC* record = GetCommandDescription(index, status);
        record->openedIndex = ExtendedIndexOffset + index;
        return record;
    }

    HRESULT FreeCommandDescription(COMMAND_DESC* record) override
    {
        --theLog.liveRecords;
        delete record;
        return S_OK;
    }

    QWidget* CreateEditor(int index, int*) override
    {
        if (index > TestCommand::Scratch && index != TestCommand::Palette) {
            QWidget* workspace = nullptr;
            m_services->CS_workspace(&workspace);
            return new Editor(*this, index, workspace->parentWidget());
        }
        QWidget* window = new Editor(*this, index);
        window->resize(240, 120);
        if (index == TestCommand::Main) {
            auto* area = new QScrollArea;
            area->setWidget(window);
            area->setFixedSize(400, 200);
            window = area;
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QString(Commands[index - 1].menuPath).section(MenuPathSeparator, -1));
        return window;
    }

    IEditorExtensions* GetEditorExtensions(QWidget* editor, int*) override
    {
        const auto* area = qobject_cast<QScrollArea*>(editor);
        return dynamic_cast<Editor*>(area ? area->widget() : editor);
    }

    HRESULT EditorOpened(QWidget* editor, int openedIndex) override
    {
        editor->setProperty("openedIndex", openedIndex);
        return S_OK;
    }

private:
    IClientServices* m_services = nullptr;
};

} // namespace

TestAddOnLog& testAddOnLog()
{
    return theLog;
}

IGenericEditorPluginInterface* varuk_kzq_factory()
{
    return new TestAddOn;
}
