#pragma once

#include "addons/mixer/strip_form.h"

/// The master equalizer, the types of the three effects and the master volume.
class MasterStrip : public StripForm {
    Q_OBJECT

public:
    explicit MasterStrip(QWidget* parent);

public slots:
    virtual void setMemAPI(IMemAPI* memory);
    void openDetail() override;
    /// After the strip's widget tree is bound.
    virtual void initComboBoxesFromMemAPI();
    void languageChange() override;

signals:
    void openMasterDetail();

private:
    /// One of the type displays of the table of controls.
    CPopup* popup(const char* name) const;
};

/// A strip whose pop-ups show the memory, and which a change of language must not reset.
class MasterStripEx : public MasterStrip {
public:
    using MasterStrip::MasterStrip;
    void languageChange() override {}
};
