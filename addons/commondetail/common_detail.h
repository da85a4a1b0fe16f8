#pragma once

#include "addons/common/panel/detail_form.h"
#include "addons/common/panel/panel_extensions.h"
#include "platform/memapi/simple_notifier.h"

#include <QPointer>

#include <array>

class QLineEdit;

/// The settings of the whole multi: arpeggiator, effects, master equalizer and controller numbers.
class CommonDetail : public DetailForm {
    Q_OBJECT

public:
    explicit CommonDetail(QWidget* parent = nullptr);

public slots:
    /// An effect has another type, and its parameters other names.
    virtual void comboSelection(int);
    /// Renames the effect parameters under `frame`, and hides those that the effect's type does not use.
    virtual void updateParameterNames(QWidget* frame);
    /// After the panel's widget tree is bound.
    virtual void initComboBoxesFromMemAPI();
    virtual void connectMemAPI();
    virtual void arpChanged(int);
    virtual void commonNameChanged(int);
    virtual void commonNameEnterPressed();
    virtual void OnARPTypeBankChanged(int);
    virtual void OnEQShape1Changed(int);
    virtual void OnPartArpSwChanged(int);
    virtual void languageChange();

signals:
    void arpClick();
    void arpTextChanged(const QString& text);
    void nameTextChanged(const QString& text);

private:
    void connectCell(const Cell& cell);
    void refreshCell(const char* address) const;

    QPointer<CSimpleNotifier> m_arpeggioType;
    /// The pages have no name cell, so there is no editor for the name and nothing follows its characters.
    std::array<QPointer<CSimpleNotifier>, 10> m_nameCharacters;
    QLineEdit* m_nameEditor = nullptr;
    QString m_name;
};

/// The form as an editor in its window.
class CommonDetailIEditorExtensions : public CommonDetail, public PanelExtensions {
    Q_OBJECT

public:
    CommonDetailIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                  QWidget* parent);

    IMemAPI* memAPI() const override { return PanelExtensions::memAPI(); }

public slots:
    void openArpDialog();
    void remoteFocusChanged(int high, int middle, int low) { focusControl(high, middle, low); }

private:
    void bind(IMemAPI& memory) override;
};
