#pragma once

#include <stdexcept>
#include <string>

/// A template lacks something it must have, or holds something impossible. It never leaves a `Load`.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void requireInTemplate(bool condition, const char* complaint)
{
    if (!condition)
        throw TemplateError(complaint);
}

/// Logs the reason under the category "varuk.templates", which is off unless QT_LOGGING_RULES turns it on.
void reportTemplateError(const TemplateError& error);

/// The frame of every `Load`: runs `read` and tells whether it came through without a TemplateError.
template <class Read>
bool tryReading(Read&& read)
{
    try {
        read();
        return true;
    } catch (const TemplateError& error) {
        reportTemplateError(error);
        return false;
    }
}
