#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>

/// VARUK_ENSURE(condition) states what only a slip of our own can break: a connection made by name, an
/// invariant between our own objects. Never use it on what comes from outside (documents, templates, streams,
/// MIDI, the clipboard): that is checked and handled where it is read.
///
/// It is true if the condition holds. If not, it logs the slip and is false, so that the caller can go on
/// safely; where slips abort, it aborts instead. They abort in the sanitizer and fuzz builds, which define
/// VARUK_ABORT_ON_SLIP, and in any process whose environment holds that name, as the tests' does. Any thread.
#define VARUK_ENSURE(condition) (Q_LIKELY(condition) || ourSlip(#condition, __FILE__, __LINE__))

inline constexpr char AbortOnSlipVariable[] = "VARUK_ABORT_ON_SLIP";

inline bool slipsAbort()
{
#ifdef VARUK_ABORT_ON_SLIP
    return true;
#else
    return qEnvironmentVariableIsSet(AbortOnSlipVariable);
#endif
}

/// Has slips abort from now on, in this process and in the programs that it starts. Due before any thread.
inline void abortOnSlips()
{
    qputenv(AbortOnSlipVariable, "1");
}

/// What VARUK_ENSURE does when its condition is false.
[[gnu::cold, gnu::noinline]] inline bool ourSlip(const char* condition, const char* file, int line)
{
    qCritical("Programming error at %s:%d: %s does not hold", file, line, condition);
    if (slipsAbort())
        std::abort();
    return false;
}
