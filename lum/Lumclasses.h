#pragma once

#include <stdexcept>
#include <vector>

namespace lum {

// An ordered list that owns the objects it points to: whatever leaves the list through
// Delete, Remove or Clear, or is still in it when the list dies, is destroyed.
template <class T>
class TItems final {
public:
    TItems() = default;
    ~TItems() { Clear(); }
    TItems(const TItems&) = delete;
    TItems& operator=(const TItems&) = delete;

    void Add(T* Item) { FItems.push_back(Item); }
    int GetCount() const { return static_cast<int>(FItems.size()); }

    T* GetItem(int Index) const {
        if (Index < 0 || Index >= GetCount()) {
            throw std::out_of_range("invalid vector<T> subscript");
        }
        return FItems[static_cast<size_t>(Index)];
    }

    // Destroys the item at Index. KeepOrder moves every later item up one place; without
    // it the last item fills the gap. An index outside the list does nothing.
    void Delete(int Index, bool KeepOrder) {
        if (Index < 0 || Index >= GetCount()) {
            return;
        }
        const auto position = FItems.begin() + Index;
        T* item = *position;
        if (KeepOrder) {
            FItems.erase(position);
        } else {
            *position = FItems.back();
            FItems.pop_back();
        }
        delete item;
    }

    // Deletes the first position holding exactly this pointer; null or unknown does nothing.
    void Remove(T* Item, bool KeepOrder) {
        if (Item == nullptr) {
            return;
        }
        for (int i = 0; i < GetCount(); ++i) {
            if (FItems[static_cast<size_t>(i)] == Item) {
                Delete(i, KeepOrder);
                return;
            }
        }
    }

    void Clear() {
        for (T* item : FItems) {
            delete item;  // deleting a null entry is a no-op
        }
        FItems.clear();
    }

private:
    std::vector<T*> FItems;
};

}  // namespace lum
