/*
 * Keeps every window's state in one map under a mutex. It hands out handles, answers lookups by
 * parent, id and screen position, and picks the windows a backend must mirror or paint. invalidate
 * and clientRect work on a state the caller holds. find takes no lock, and screenRect calls it
 * while holding one. A change is marked with changed and handed out by takeChanged, which clears
 * the mark.
 */
#include "platform/window/impl/window_registry.h"

#include <algorithm>

#include "platform/window/impl/backend_interface.h"
#include "platform/window/user32.h"

namespace platform::window::impl {

RECT clientRect(const WindowState& state) {
    // Only a top-level window with both bits of WS_CAPTION loses kCaptionHeightPx from its client
    // height, which never goes below zero.
    const bool hasCaption = state.parent == nullptr && (state.style & WS_CAPTION) == WS_CAPTION;
    const LONG captionPx = hasCaption ? kCaptionHeightPx : 0;
    return RECT{0, 0, state.rect.right - state.rect.left,
                std::max<LONG>(0, state.rect.bottom - state.rect.top - captionPx)};
}

bool invalidate(WindowState& state, const RECT& rect, bool erase) {
    // A window that is not custom has no update region: it is only marked for the backend to
    // mirror, and false says no paint is due.
    if (state.kind != WindowKind::custom) {
        state.changed = true;
        return false;
    }
    const RECT client = clientRect(state);
    // Clipped to the client area: {-5,10,50,300} in a client of {0,0,100,200} gives {0,10,50,200}.
    const RECT clipped{std::max(rect.left, client.left), std::max(rect.top, client.top),
                       std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
    // An empty rectangle, or one wholly outside the client area, changes nothing.
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) {
        return false;
    }
    // A pending update grows to the bounding box of the old and new rectangles: {0,0,10,10} and
    // {20,20,30,30} give {0,0,30,30}.
    state.updateRect = state.updatePending
                           ? RECT{std::min(state.updateRect.left, clipped.left),
                                  std::min(state.updateRect.top, clipped.top),
                                  std::max(state.updateRect.right, clipped.right),
                                  std::max(state.updateRect.bottom, clipped.bottom)}
                           : clipped;
    state.updatePending = true;
    // Once any invalidation asks for an erase, the erase stays requested until the pending update
    // is dealt with.
    state.erasePending = state.erasePending || erase;
    return true;
}

HWND WindowRegistry::add(WindowState state) {
    const std::lock_guard lock(mutex_);
    const UINT_PTR value = nextHandle_;
    // Each add takes nextHandle_ and moves it on by 4.
    nextHandle_ += 4;
    state.handle = reinterpret_cast<HWND>(value);
    windows_.emplace(value, std::move(state));
    return reinterpret_cast<HWND>(value);
}

void WindowRegistry::remove(HWND hwnd) {
    const std::lock_guard lock(mutex_);
    windows_.erase(reinterpret_cast<UINT_PTR>(hwnd));
}

WindowState* WindowRegistry::find(HWND hwnd) {
    const auto found = windows_.find(reinterpret_cast<UINT_PTR>(hwnd));
    return found == windows_.end() ? nullptr : &found->second;
}

void WindowRegistry::tellBackend() { currentBackend().stateChanged(); }

std::optional<WindowState> WindowRegistry::snapshot(HWND hwnd) {
    return withWindow(hwnd, [](const WindowState& state) { return state; });
}

std::vector<HWND> WindowRegistry::children(HWND parent) {
    // A null parent would match the top-level windows, so children gives an empty list for it, and
    // topLevelWindows asks for those windows.
    return parent == nullptr ? std::vector<HWND>{} : withParent(parent);
}

std::vector<HWND> WindowRegistry::topLevelWindows() { return withParent(nullptr); }

std::vector<HWND> WindowRegistry::withParent(HWND parent) {
    const std::lock_guard lock(mutex_);
    std::vector<HWND> result;
    for (const auto& [value, state] : windows_) {
        if (state.parent == parent) {
            result.push_back(state.handle);
        }
    }
    return result;
}

HWND WindowRegistry::childById(HWND parent, int id) {
    const std::lock_guard lock(mutex_);
    if (parent == nullptr) {
        return nullptr;
    }
    for (const auto& [value, state] : windows_) {
        if (state.parent == parent && state.id == id) {
            return state.handle;
        }
    }
    return nullptr;
}

std::optional<RECT> WindowRegistry::screenRect(HWND hwnd) {
    const std::lock_guard lock(mutex_);
    const WindowState* state = find(hwnd);
    if (state == nullptr) {
        return std::nullopt;
    }
    RECT rect = state->rect;
    // A child's rectangle is in its parent's client area, which starts below
    // the parent's caption.
    for (const WindowState* child = state; child->parent != nullptr;) {
        const WindowState* parent = find(child->parent);
        if (parent == nullptr) {
            return std::nullopt;
        }
        const LONG dx = parent->rect.left;
        const LONG dy = parent->rect.top + (parent->rect.bottom - parent->rect.top) -
                        clientRect(*parent).bottom;
        rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        child = parent;
    }
    return rect;
}

HWND WindowRegistry::windowToPaint() {
    const std::lock_guard lock(mutex_);
    for (const auto& [value, state] : windows_) {
        // The first window found that is custom, visible and has an update pending.
        if (state.kind == WindowKind::custom && state.updatePending && state.visible) {
            return state.handle;
        }
    }
    return nullptr;
}

std::size_t WindowRegistry::count() {
    const std::lock_guard lock(mutex_);
    return windows_.size();
}

std::vector<WindowState> WindowRegistry::takeChanged() {
    const std::lock_guard lock(mutex_);
    std::vector<WindowState> result;
    for (auto& [value, state] : windows_) {
        if (state.changed) {
            // The mark is cleared under the lock, so each change is handed out once, and a change
            // marked later goes to the next call.
            state.changed = false;
            result.push_back(state);
        }
    }
    return result;
}

WindowRegistry& registry() {
    // Never destroyed, so the registry stays usable while static objects are destroyed.
    static auto& instance = *new WindowRegistry;
    return instance;
}

}  // namespace platform::window::impl
