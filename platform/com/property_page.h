#pragma once

#include "platform/com/task_memory.h"
#include "platform/com/unknown.h"

#include <QRect>

class QEvent;
class QWidget;

using WindowHandle = QWidget*;

/// Right and bottom lie just outside.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QPoint position() const { return {left, top}; }
    QSize size() const { return {right - left, bottom - top}; }
};

inline constexpr unsigned SW_HIDE = 0;
inline constexpr unsigned SW_SHOWNORMAL = 1;
inline constexpr unsigned SW_SHOW = 5;

/// The texts are task memory.
struct PROPPAGEINFO {
    std::uint32_t structureSize = 0;
    OLECHAR* title = nullptr;
    int width = 0;
    int height = 0;
    OLECHAR* description = nullptr;
    OLECHAR* helpFile = nullptr;
    std::uint32_t helpContext = 0;
};

/// The array is task memory.
struct CAUUID {
    std::uint32_t count = 0;
    GUID* ids = nullptr;
};

/// An object's user interface, shown inside a window of the host.
class VARUK_EXPORT IPropertyPage : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x30);

    virtual HRESULT SetPageSite(IUnknown* site) = 0;
    virtual HRESULT Activate(WindowHandle parent, const RECT* place, bool modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    virtual HRESULT SetObjects(std::uint32_t count, IUnknown** objects) = 0;
    virtual HRESULT Show(unsigned command) = 0;
    virtual HRESULT Move(const RECT* place) = 0;
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;
    virtual HRESULT Help(const OLECHAR* helpFolder) = 0;
    virtual HRESULT TranslateAccelerator(QEvent* message) = 0;
};

class VARUK_EXPORT ISpecifyPropertyPages : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x31);

    /// The class identifiers of the object's pages.
    virtual HRESULT GetPages(CAUUID* pages) = 0;
};
