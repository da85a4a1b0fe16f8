/*
 * Builds the strip of one part from a table of controls and adds a header with part number, voice
 * category and voice name. Once it is given the memory, the strip watches its part's voice and
 * rewrites the two voice labels on a change. Clicks on those labels and requests for the detail
 * window leave as signals with the part's index from 0, for the owner to turn into windows.
 */
#include "addons/mixer/channel_strip.h"

#include "addons/common/images.h"
#include "widgets/hotspot_label.h"
#include "widgets/pixmap_switcher.h"

#include "control_images.h" // written from the artwork's table, data/artwork/control_pictures.cpp

namespace {

constexpr QColor VoiceColour(85, 255, 255);
constexpr QColor PartNumberColour(255, 85, 0);

constexpr char HeaderImage[] = "varuk_ChannelHeaders.png";

} // namespace

std::vector<ComingImage> ChannelStrip::decodePictures()
{
    std::vector<ComingImage> pictures;
    for (const ControlImage& image : SharedControls)
        pictures.emplace_back(image.name);
    for (const ControlImage& image : MixerControls)
        pictures.emplace_back(image.name);
    pictures.emplace_back(HeaderImage);
    return pictures;
}

ChannelStrip::ChannelStrip(int partIndex, QWidget* parent)
    : StripForm(parent, "ChannelStrip", "wholeStrip", "varuk_ChannelStrip.png")
    , m_partIndex(partIndex)
    , m_header(new CPixmapSwitcher(frame(), "ChannelVoiceBackGround"))
{
    // Each row gives kind, object name, position, picture and the memory parameter. The paths name
    // no part, so they are the same in every strip. The detail button has no parameter.
    static constexpr Control Controls[] = {
        {Kind::Dial, "ChEqHi", {8, 89}, SmallKnob, "FEkMixPart/kPartEQHiGain"},
        {Kind::Dial, "ChEqMid", {8, 120}, SmallKnob, "FEkMixPart/kPartEQMidGain"},
        {Kind::Dial, "ChEqLow", {8, 151}, SmallKnob, "FEkMixPart/kPartEQLoGain"},
        {Kind::Switch, "InsertionButton", {6, 192}, InsertionSwitch, "FEkEditorSwitches/kPartInsert"},
        {Kind::Dial, "ChEffRev", {8, 206}, SmallKnob, "FEkMixPart/kPartRevSend"},
        {Kind::Dial, "ChEffCho", {8, 237}, SmallKnob, "FEkMixPart/kPartChoSend"},
        {Kind::Switch, "MuteButton", {6, 280}, MuteSwitch, "FEkEditorSwitches/kPartMute"},
        {Kind::Switch, "SoloButton", {6, 293}, SoloSwitch, "FEkEditorSwitches/kPartSolo"},
        {Kind::Dial, "ChPan", {3, 306}, PanKnob, "FEkMixPart/kPartPan"},
        {Kind::Fader, "ChannelFader", {13, 350}, FaderThumb, "FEkMixPart/kPartVolume"},
        {Kind::DetailButton, "DetailButton", {6, 486}, DetailSwitch, nullptr},
    };

    m_header->setGeometry(1, 1, 43, 70);
    m_header->setCombinedImage(embeddedImage(HeaderImage));
    // The frames differ in where the voice name goes; the owner picks one through header().
    m_header->setnSubImages(3);
    m_partNumber = addLabel({m_header, {7, 4}, "ChPartNumber"}, {31, 11}, PartNumberColour);
    m_category = addHotspot({m_header, {5, 22}, "ChBankName"}, {31, 11}, VoiceColour, PanelColour::Focus);
    // At 72 pixels the label is wider than the 43 of the header it starts in, so it is cut off
    // there until the owner gives it another parent.
    m_voiceName = addHotspot({m_header, {0, 38}, "ChVoiceName"}, {72, 11}, VoiceColour, PanelColour::Focus);
    for (const CHotspotLabel* label : {m_category, m_voiceName})
        connect(label, &CHotspotLabel::hotspotClicked, this, &ChannelStrip::openVoice);

    addControls(Controls);
    // Runs this class's version even while a ChannelStripEx is being built, so its labels get
    // their first texts here although its own languageChange() does nothing.
    ChannelStrip::languageChange();
}

void ChannelStrip::openDetail()
{
    emit openPartDetail(m_partIndex);
}

void ChannelStrip::connectMemAPI(IMemAPI* memory)
{
    storeMemAPI(memory);
    if (!memAPI())
        return;
    m_voice.watch(*memAPI(), m_partIndex, this, [this](int value) { voicesChanged(value); });
    // Fills the labels at once instead of waiting for the first change. The argument is not used.
    voicesChanged(0);
}

void ChannelStrip::voicesChanged(int)
{
    // Without a watched voice there is nothing to read, and the labels keep their texts.
    if (!m_voice.isWatched())
        return;
    m_voiceName->setText(m_voice.name());
    m_category->setText(m_voice.category());
}

void ChannelStrip::openVoice()
{
    emit openVoiceDialog(m_partIndex);
}

void ChannelStrip::languageChange()
{
    setWindowTitle(tr("ChannelStrip"));
    m_partNumber->setText(tr("Part1"));
    m_category->setText({});
    m_voiceName->setText({});
}
