#pragma once
// A cancellation flag shared between a request and whoever may cancel it. Copies share the flag.
// Thread-safe; cancelling is final.
#include <atomic>
#include <memory>

namespace engine {

class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() const { flag_->store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return flag_->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace engine
