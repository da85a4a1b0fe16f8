#pragma once

#include "model/midi/address.h"

#include <QString>

#include <vector>

/// One thing that a library shows about a voice: a text or a parameter of the voice, or its number.
struct LIBHDRDATA {
    enum class Kind { Text, Parameter, VoiceNumber };

    Kind kind = Kind::VoiceNumber;
    PRM_ADDRESS address;
    MidiAddress secondAddress;
    int size = 0;  ///< characters of a text, bytes of a voice number
    int style = 0; ///< the display style of a voice number
    QString name;
};

using LIBHDRINFO = std::vector<LIBHDRDATA>;

/// The items that every header template begins with.
struct HeaderItem {
    enum : int { Name = 0, Number = 1, Category = 2 };
};

/// The library header templates of a memory map, one for each kind of voice. Constant once loaded.
class CHdr {
public:
    bool Load(const QString& templatePath);
    void Clear() { m_templates.clear(); }

    /// 0 for a template that does not exist.
    int GetItemCount(int headerTemplate) const;
    /// Null outside the lists.
    const LIBHDRDATA* GetItem(int headerTemplate, int item) const;

private:
    std::vector<LIBHDRINFO> m_templates;
};
