#pragma once
// Weak handles: a reference to a scene object or component that reads as none once the
// target is destroyed. No raw pointer to a scene object is kept past the current call.
#include <memory>

namespace eng {

struct LifeToken {};

class Lifetime {
public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    std::weak_ptr<LifeToken> Life() const { return life_; }

protected:
    void EndLife() { life_.reset(); }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Lifetime*>(p)->Life();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}
    Handle(const Handle&) = default;
    Handle(Handle&&) noexcept = default;
    Handle& operator=(const Handle&) = default;
    // Moving a handle onto itself keeps it (the standard weak pointer would be emptied).
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            ptr_ = o.ptr_;
            life_ = std::move(o.life_);
        }
        return *this;
    }

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // The pointer this handle was made from, even when the target is gone: for identity
    // comparisons only (never dereference it).
    const void* key() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace eng
