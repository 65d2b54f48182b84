// A table of graphics objects addressed by 32-bit handles. Each kind of
// object has its own tag in the top bits, so a handle of one kind never
// finds an object of another; handles are never reused. The caller holds
// the graphics lock.
#pragma once

#include "platform/api/base.h"

#include <memory>
#include <unordered_map>

namespace plat {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(ULONG tag) : tag_(tag) {}

    LHANDLE add(std::unique_ptr<T> object)
    {
        if (next_ > kIdMask)
            return 0;  // the id space of this kind is used up
        LHANDLE h = tag_ | next_++;
        objects_.emplace(h, std::move(object));
        return h;
    }

    T* find(LHANDLE h) const
    {
        auto it = objects_.find(h);
        return it == objects_.end() ? nullptr : it->second.get();
    }

    std::unique_ptr<T> remove(LHANDLE h)
    {
        auto it = objects_.find(h);
        if (it == objects_.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

    template <typename F>
    void forEach(F&& f) const
    {
        for (const auto& [h, object] : objects_)
            f(h, *object);
    }

private:
    static constexpr ULONG kIdMask = 0x0FFFFFFF;
    ULONG tag_;
    ULONG next_ = 1;
    std::unordered_map<LHANDLE, std::unique_ptr<T>> objects_;
};

} // namespace plat
