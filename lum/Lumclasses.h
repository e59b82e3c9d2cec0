#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/BaseTypes.h"
#include "platform/DynamicLibrary.h"

class QWidget;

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

// A dynamically loaded library, held for the lifetime of the object: loaded by the
// constructor, freed by the destructor. A failed load leaves an empty holder that finds no
// function. Raises nothing. On Windows the name goes to LoadLibraryW as given.
class TDll final {
public:
    // An empty name loads nothing.
    explicit TDll(const UnicodeString& FileName) : FHandle(FileName) {}
    // A copy would free the library twice.
    TDll(const TDll&) = delete;
    TDll& operator=(const TDll&) = delete;

    // True while a library is held (the handle is not null).
    explicit operator bool() const { return FHandle.IsLoaded(); }
    // The exported function of that name; null when absent or when nothing is loaded.
    QFunctionPointer GetProcAddress(const AnsiString& Name) const { return FHandle.Entry(Name); }

private:
    platform::DynamicLibrary FHandle;
};

// A 32-bit millisecond tick count and a sleep: the real ones by default, a test's own in tests.
struct TTickClock {
    std::function<std::uint32_t()> GetTickCount;
    std::function<void(unsigned int Milliseconds)> Sleep;

    static TTickClock System();
};

// Shows a form and destroys it no earlier than a given time after it was shown.
class TDelayShowForm final {
public:
    // Takes ownership of the form; nothing is shown yet. Until Show the wait counts from here.
    explicit TDelayShowForm(QWidget* Form, TTickClock Clock = TTickClock::System());
    ~TDelayShowForm();
    TDelayShowForm(const TDelayShowForm&) = delete;
    TDelayShowForm& operator=(const TDelayShowForm&) = delete;

    // Shows the form (non-modal) and paints it at once; notes the tick count in every case.
    void Show();
    // Sleeps, without dispatching messages, until Milliseconds have passed since Show, then
    // destroys the form. The difference is taken in 32-bit unsigned arithmetic, so a wrap of
    // the tick counter in between still gives the right wait.
    void Free(unsigned long Milliseconds);

    QWidget* Form() const { return FForm.get(); }

private:
    TTickClock FClock;
    std::uint32_t FStartTick;
    std::unique_ptr<QWidget> FForm;
};

}  // namespace lum
