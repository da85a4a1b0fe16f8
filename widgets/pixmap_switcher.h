#pragma once

#include "widgets/common/image_strip.h"

#include <QLabel>

/// Shows one frame of a strip, chosen by its owner or by a click on tabs that are drawn in the frames.
class VARUK_EXPORT CPixmapSwitcher : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)

public:
    explicit CPixmapSwitcher(QWidget* parent = nullptr, const char* name = nullptr);

    const QPixmap& combinedImage() const { return m_strip.pixmap; }
    int nSubImages() const { return m_strip.frames; }
    int nImageCategories() const { return m_strip.categories; }
    bool usesPalleteBitmap() const { return m_usesPalette; }
    bool tabbed() const { return m_tabbed; }
    const QRect& tabArea() const { return m_tabArea; }
    int getCurrentImageID() const { return m_frame; }
    void adjustParams() { updateDimensions(); }

public slots:
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    /// Makes each frame that is chosen the palette's background, which the children inherit.
    void setUsesPalleteBitmap(bool use);
    /// The tabs share this area evenly, one for each frame.
    void setTabArea(const QRect& area) { m_tabArea = area; }
    void setTabbed(bool tabbed) { m_tabbed = tabbed; }
    /// Ignores a frame that is not there. Always -1.
    int setCurrentImage(int frame);
    void toggleImage();
    void toggleVisible() { setVisible(isHidden()); }
    void updateDimensions();

signals:
    void indexChanged(int frame);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ImageStrip m_strip;
    QRect m_tabArea;
    int m_frame = 0;
    bool m_usesPalette = false;
    bool m_tabbed = false;
};
