/*
 * Joins the generic data location, the organisation and the product into one path.
 */
#include "platform/system/user_folders.h"

#include <QStandardPaths>

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + EditorOrganisation
           + '/' + EditorProduct;
}
