#pragma once

#include "addons/common/panel/detail_form.h"
#include "addons/common/panel/panel_extensions.h"
#include "addons/common/panel/part_voice.h"

/// The settings of one part: voice, limits, pitch, envelopes, equalizer and receive switches.
class PartDetail : public DetailForm {
    Q_OBJECT

public:
    explicit PartDetail(QWidget* parent = nullptr);

    /// The part, from 0.
    int layerNumber() const { return m_layerNumber; }

public slots:
    /// Ignores a part that does not exist.
    virtual void setLayerNumber(int part);
    /// Starts following the part's voice in `memAPI()`.
    virtual void connectMemAPI(IMemAPI*);
    virtual void voicesChanged(int);
    virtual void languageChange();

signals:
    void bankTextChanged(const QString& text);
    void voiceTextChanged(const QString& text);
    void voiceClick();

private:
    void hideUnusedCells() const;

    CLabelDisplay* const m_partNumber;
    int m_layerNumber = 0;
    PartVoice m_voice;
};

/// The form as an editor in its window.
class PartDetailIEditorExtensions : public PartDetail, public PanelExtensions {
    Q_OBJECT

public:
    PartDetailIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                QWidget* parent);

    IMemAPI* memAPI() const override { return PanelExtensions::memAPI(); }

public slots:
    /// Controls, voice and bank all turn to the part.
    void setLayerNumber(int part) override;
    virtual void openVoiceDialog();
    void remoteFocusChanged(int high, int middle, int low) { focusControl(high, middle, low); }

private:
    void bind(IMemAPI& memory) override;
};
