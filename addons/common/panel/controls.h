#pragma once

#include "addons/common/images.h"

#include <QFrame>
#include <QPixmap>

class CDial;
class CFader;
class CHotspotLabel;
class CLabelDisplay;
class COnOffButton;
class CPopup;
class CTextSlider;

// The controls as the panels dress them. They bring their own colours, whatever the desktop's theme.

namespace PanelColour {
inline constexpr QColor Display(0, 255, 255);
inline constexpr QColor Focus(155, 255, 255);
inline constexpr QColor Caption(208, 214, 223);
} // namespace PanelColour

/// The boxes are measured in pixels, so the fonts are too: 7 points at 96 dpi, and the common detail's size.
inline constexpr int SmallText = 9;
inline constexpr int CaptionText = 10;
QFont panelFont(int pixels);

/// The text and the background, in the roles that every kind of control paints them with. Controls given
/// the same share one palette.
void setColours(QWidget& widget, const QColor& text, const QColor& background = Qt::black);

/// A frame that an image of the library's collection covers.
class ImageFrame : public QFrame {
public:
    explicit ImageFrame(QWidget* parent, const char* name = nullptr);
    ImageFrame(QWidget* parent, const char* name, const QString& image);

    /// The frame takes the image's size.
    void setBackground(const QString& image);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Has the picture decoded meanwhile on another thread.
    void prepareBackground();

    QString m_imageName;
    /// Held only while the frame is in sight: the pages behind the other tabs would take megabytes.
    std::shared_ptr<const Backdrop> m_background;
    /// Until the first painting.
    ComingImage m_coming;
};

/// Where a control goes. The parent owns it.
struct Place {
    QWidget* parent;
    QPoint position;
    const char* name = nullptr;
};

CDial* addDial(const Place& place, const ControlImage& image, const QString& address);
CFader* addFader(const Place& place, const QString& thumb, const QString& address);
CTextSlider* addValueText(const Place& place, const QString& address);
CPopup* addPopup(const Place& place, const QSize& size, const QString& address);
/// Unbound; it is on while it shows its first frame.
COnOffButton* addButton(const Place& place, const QString& image, int frames, const QSize& size);
/// Lit while the parameter is not 0.
COnOffButton* addSwitch(const Place& place, const ControlImage& image, const QString& address);
COnOffButton* addDummyButton(QWidget* parent);
/// Lets the background show through, and narrows a text that would not fit.
CLabelDisplay* addLabel(const Place& place, const QSize& size, const QColor& colour);
/// A display that can be clicked all over.
CHotspotLabel* addHotspot(const Place& place, const QSize& size, const QColor& colour, const QColor& focus);
