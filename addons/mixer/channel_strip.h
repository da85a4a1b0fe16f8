#pragma once

#include "addons/common/images.h"
#include "addons/common/panel/part_voice.h"
#include "addons/mixer/strip_form.h"

#include <vector>

class CPixmapSwitcher;

/// The voice, equalizer, sends, switches, pan and volume of one part.
class ChannelStrip : public StripForm {
    Q_OBJECT

public:
    ChannelStrip(int partIndex, QWidget* parent);

    /// Has the pictures of a strip decoded side by side while they live, so that the first strip to be built
    /// need not decode them one after the other.
    static std::vector<ComingImage> decodePictures();

    int partIndex() const { return m_partIndex; }
    CPixmapSwitcher& header() const { return *m_header; }
    CLabelDisplay& partNumber() const { return *m_partNumber; }
    /// Wider than the strip: the mixer takes it onto itself.
    CHotspotLabel& voiceName() const { return *m_voiceName; }

public slots:
    void openDetail() override;
    /// Starts showing the part's voice. The controls are bound with the strip's widget tree.
    virtual void connectMemAPI(IMemAPI* memory);
    virtual void voicesChanged(int);
    virtual void openVoice();
    void languageChange() override;

signals:
    void openPartDetail(int part);
    void openVoiceDialog(int part);

private:
    const int m_partIndex;
    CPixmapSwitcher* m_header;
    CLabelDisplay* m_partNumber;
    CHotspotLabel* m_category;
    CHotspotLabel* m_voiceName;
    PartVoice m_voice;
};

/// A strip whose texts the mixer has set, and which a change of language must not reset.
class ChannelStripEx : public ChannelStrip {
public:
    using ChannelStrip::ChannelStrip;
    void languageChange() override {}
};
