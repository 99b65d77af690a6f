#pragma once
// The context-menu object of libzelctrl.so: it takes the file manager's selection, decides
// whether the "Copy to" commands are offered, and hands the chosen selection to ZELapp through
// the shared registry store. It copies nothing and starts nothing itself.
//
// The library is loaded with dlopen by the file-manager helper and by ZELapp; they reach the
// object through the four exports (see ZELCtrlExports) and the interfaces below, which both
// sides compile from this header.

#include <atomic>
#include <string>
#include <vector>

namespace zelctrl {

using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111L);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201L);

constexpr unsigned CMF_VERBSONLY = 0x2;
constexpr unsigned CMF_EXPLORE = 0x4;

// The menu object's class, as ZELapp and the helper ask the library for it.
constexpr const char* CLSID_ZELctrlMenu = "{5B2E7C41-9A3D-4E68-8F1B-6C0D2A9E7F53}";

// Why a selection was not handed over, and the paths that stand in its way.
struct HandOverRefusal {
    enum class Kind {
        None,
        NameHoldsSeparator,  // a name holds "|", the hand-over's separator
        NotAFullPath,        // a path that is not the full path of an existing file or folder
        Links,               // links, which are not handed over
        StoreNotWritten,     // the settings store the hand-over goes through cannot be written
    };
    Kind kind = Kind::None;
    std::vector<std::string> paths;
};

class IZELctrlMenu {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    // Takes the selected paths, after the ones already taken. E_FAIL when nothing was taken:
    // an empty selection, or a path that may not be handed over (Refusal() tells which).
    virtual HRESULT Initialize(const std::vector<std::string>& selection) = 0;
    // The number of commands offered (3), or 0 when the menu is not offered.
    virtual HRESULT QueryContextMenu(unsigned flags) = 0;
    // Command 0, 1, 2 hands the selection over as `cpline`, `encline`, `musicline`.
    virtual HRESULT InvokeCommand(unsigned offset) = 0;
    // Why the last call failed; of kind None when it did not. The library keeps no words: the
    // program that shows the refusal words it in its own language.
    virtual HandOverRefusal Refusal() const = 0;

protected:
    ~IZELctrlMenu() = default;
};

class IZELClassFactory {
public:
    virtual HRESULT CreateInstance(IZELctrlMenu** menu) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IZELClassFactory() = default;
};

// The four exports, as the callers look them up.
using DllCanUnloadNowFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const char* clsid, void** factory);
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// Why a selection is refused; of kind None when every path may be handed over: each must be a
// full path of an existing file or folder, and none may hold "|", the list's separator.
HandOverRefusal SelectionRefusal(const std::vector<std::string>& selection);

// The hand-over text of a selection: each path followed by "|", folders ending with "/".
std::string HandOverText(const std::vector<std::string>& selection);

class CZELctrlMenu final : public IZELctrlMenu {
public:
    CZELctrlMenu();
    unsigned long AddRef() override;
    unsigned long Release() override;
    HRESULT Initialize(const std::vector<std::string>& selection) override;
    HRESULT QueryContextMenu(unsigned flags) override;
    HRESULT InvokeCommand(unsigned offset) override;
    HandOverRefusal Refusal() const override { return m_refusal; }

    // Appends the selection to the value (the reader may not have taken an earlier one yet, and
    // nothing may be lost) and empties the list. False when the store could not be written.
    bool WriteSelectionToRegistry(const char* valueName);

    // Live objects and server locks of the library, for DllCanUnloadNow.
    static std::atomic<long> s_objects;
    static std::atomic<long> s_locks;

private:
    ~CZELctrlMenu();
    std::atomic<unsigned long> m_refs{1};
    std::vector<std::string> m_paths;
    HandOverRefusal m_refusal;
};

}  // namespace zelctrl
