/*
 * Writes a template error's message to its own logging category, at info level.
 */
#include "model/templates/template_error.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(templateLog, "varuk.templates", QtWarningMsg)

} // namespace

void reportTemplateError(const TemplateError& error)
{
    qCInfo(templateLog, "%s", error.what());
}
