#pragma once

#include <QCoreApplication>

/// Translates a text that belongs to no form.
inline QString translated(const char* text)
{
    return QCoreApplication::translate("@default", text);
}
