#pragma once
// An event that lets one waiter through per Set and then closes again by itself.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

class AutoResetEvent {
public:
    explicit AutoResetEvent(std::string name = {})
        : name_(std::move(name))
    {
    }
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_one();
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = false;
    }

    // True when signalled within `ms`; the signal is consumed.
    bool Wait(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return signalled_; }))
            return false;
        signalled_ = false;
        return true;
    }

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};
