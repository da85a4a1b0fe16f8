#pragma once

class CAppServer;

/// Part of every object that the host creates. It keeps the application server running, and the library
/// loaded until the application object is gone too, since the toolkit holds on to code that it has seen.
class LiveObject {
public:
    LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    ~LiveObject();

    static bool anyAlive();

private:
    CAppServer& m_appServer;
};
