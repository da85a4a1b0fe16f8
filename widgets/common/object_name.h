#pragma once

#include <QObject>

/// Names a new object, if there is a name: an object given even an empty name keeps a block of extra data for
/// it, and the panels make hundreds of unnamed controls.
inline void nameObject(QObject& object, const char* name)
{
    if (name && *name)
        object.setObjectName(name);
}
