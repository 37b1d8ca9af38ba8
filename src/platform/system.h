#pragma once
// Small system actions: pausing the calling thread, the warning sound, and the busy cursor
// shown while a long command runs.
#include <vector>

namespace calvera::platform {

class SystemActions {
public:
    virtual ~SystemActions() = default;
    virtual void pause(unsigned long milliseconds) = 0;
    virtual void beep() = 0;
    virtual void show_busy_cursor() = 0;     // the hourglass over every window
    virtual void show_default_cursor() = 0;  // each window's own cursor again
};

class RealSystemActions final : public SystemActions {
public:
    void pause(unsigned long milliseconds) override;
    void beep() override;
    void show_busy_cursor() override;
    void show_default_cursor() override;

private:
    bool busy_ = false;
};

// Waits for nothing and records every call; the test double.
class RecordingSystemActions final : public SystemActions {
public:
    enum class cursor { normal, busy };
    std::vector<unsigned long> pauses;
    int beeps = 0;
    std::vector<cursor> cursor_changes;
    cursor current_cursor = cursor::normal;

    void pause(unsigned long milliseconds) override { pauses.push_back(milliseconds); }
    void beep() override { ++beeps; }
    void show_busy_cursor() override { set(cursor::busy); }
    void show_default_cursor() override { set(cursor::normal); }

private:
    void set(cursor c) {
        cursor_changes.push_back(c);
        current_cursor = c;
    }
};

}  // namespace calvera::platform

// The names the program's code calls these actions by; they go to the current services.
void Sleep(unsigned long milliseconds);
void Beep();
